// A paste into a form with aligned and anchored controls: the target skips its layout passes
// only while none of its children is aligned or anchored, so a pasted bar still goes in front of
// the original it was copied from, as each insertion's layout puts it.

#include "EditTestSupport.h"

#include <map>

namespace {

class PasteLayoutTest : public EditFixture {
 public:
  void SetUp() override {
    EditFixture::SetUp();
    EmptyTheClipboard();
  }
  void TearDown() override {
    EditFixture::TearDown();
    EmptyTheClipboard();
  }
  std::map<String, TRect> Layout() const {
    std::map<String, TRect> M;
    for (Integer I = 0; I < Root->GetControlCount(); ++I)
      M[Root->GetControls(I)->GetName()] = Root->GetControls(I)->GetBoundsRect();
    return M;
  }
};

TEST_F(PasteLayoutTest, AlignedAndAnchoredControlsEndWhereTheyBelong) {
  AddPanel("Top1", nullptr, 0, 0, 100, 30)->SetAlign(alTop);
  AddPanel("Left1", nullptr, 0, 0, 60, 100)->SetAlign(alLeft);
  AddPanel("Right1", nullptr, 0, 0, 50, 100)->SetAlign(alRight);
  AddPanel("Body1", nullptr, 0, 0, 10, 10)->SetAlign(alClient);
  TButton* Corner = AddButton("Corner1", nullptr, 300, 220);
  Corner->SetAnchors({akRight, akBottom});
  AddButton("Plain1", nullptr, 120, 100);
  Activate();
  Designer->SelectAll();
  Designer->CopyToClipboard();
  Designer->PasteFromClipboard();
  TestPump();
  ASSERT_EQ(Selected().size(), 6u);
  const std::map<String, TRect> Expected = {
      {"Top1", {0, 30, 392, 60}},        {"Panel1", {0, 0, 392, 30}},
      {"Left1", {60, 60, 120, 269}},     {"Panel2", {0, 60, 60, 269}},
      {"Right1", {342, 60, 392, 269}},   {"Panel3", {292, 60, 342, 269}},
      {"Body1", {120, 60, 292, 269}},    {"Panel4", {120, 60, 292, 269}},
      {"Corner1", {292, 189, 367, 214}}, {"Button1", {300, 197, 375, 222}},
      {"Plain1", {120, 100, 195, 125}},  {"Button2", {128, 108, 203, 133}},
  };
  EXPECT_EQ(Layout(), Expected);
}

}  // namespace
