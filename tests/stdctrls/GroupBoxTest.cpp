// Group boxes and radio groups: controls inside a group box and its client area, the
// accelerator, a radio group's buttons made from Items (ItemIndex, Columns, OnClick, keys), which
// belong to the group and never reach a stream, and design state.

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace buttons_test {
namespace {

TEST_F(ButtonFormTest, AGroupBoxHoldsControlsBelowItsCaption) {
  TGroupBox* Group = Add<TGroupBox>("Group", 10, 10);
  EXPECT_EQ(Group->GetCaption(), "Group");
  EXPECT_EQ(Group->GetWidth(), 185);
  EXPECT_EQ(Group->GetHeight(), 105);
  EXPECT_TRUE(Group->GetControlStyle().Contains(csAcceptsControls));
  EXPECT_FALSE(Group->GetTabStop());
  // An aligned child fills the frame's inside, below the caption's line.
  TFocusBox* Fill = TFocusBox::Create(Form);
  Fill->SetParent(Group);
  Fill->SetAlign(alClient);
  Integer TextHeight = Group->GetCanvas()->TextHeight("0");
  EXPECT_GE(Fill->GetTop(), TextHeight);
  EXPECT_GT(Fill->GetLeft(), 0);
  EXPECT_LT(Fill->GetLeft() + Fill->GetWidth(), Group->GetClientWidth());
  EXPECT_LT(Fill->GetTop() + Fill->GetHeight(), Group->GetClientHeight());
  // Its accelerator focuses the first control inside that takes the focus.
  Group->SetCaption("&Options");
  TButton* Outside = Add<TButton>("Outside", 250, 10);
  Outside->SetFocus();
  ControlKey('O', {VK_MENU});
  EXPECT_TRUE(Fill->Focused());
}

class RadioGroupTest : public ButtonFormTest {
 protected:
  void SetUp() override {
    ButtonFormTest::SetUp();
    Group = Add<TRadioGroup>("Group", 10, 10);
    Group->SetBounds(10, 10, 200, 120);
    Group->GetItems()->SetText("Red\nGreen\nBlue\n");
    ControlPump();
  }
  TRadioGroup* Group = nullptr;
};

TEST_F(RadioGroupTest, ItemsMakeTheButtonsAndItemIndexIsTheCheckedOne) {
  EXPECT_EQ(Group->GetItemIndex(), -1);
  ASSERT_EQ(Group->GetControlCount(), 3);
  EXPECT_EQ(Group->GetButtons(1)->GetCaption(), "Green");
  // A click on a button checks it and tells the group's OnClick.
  ControlClick(Group->GetButtons(1), POINT{5, 8});
  EXPECT_EQ(Group->GetItemIndex(), 1);
  EXPECT_EQ(Log.Take(), "click(Group)");
  // So does code; -1 unchecks without an event; values beyond the items are clamped.
  Group->SetItemIndex(2);
  EXPECT_TRUE(Group->GetButtons(2)->GetChecked());
  EXPECT_FALSE(Group->GetButtons(1)->GetChecked());
  EXPECT_EQ(Log.Take(), "click(Group)");
  Group->SetItemIndex(-1);
  EXPECT_FALSE(Group->GetButtons(2)->GetChecked());
  Group->SetItemIndex(7);
  EXPECT_EQ(Group->GetItemIndex(), 2);
  Group->SetItemIndex(-5);
  EXPECT_EQ(Group->GetItemIndex(), -1);
  EXPECT_EQ(Log.Take(), "click(Group)");
  EXPECT_THROW(Group->GetButtons(3), EListError);
  // Fewer items keep ItemIndex within them.
  Group->SetItemIndex(2);
  Group->GetItems()->Delete(2);
  EXPECT_EQ(Group->GetItemIndex(), 1);
  EXPECT_EQ(Group->GetControlCount(), 2);
  EXPECT_TRUE(Group->GetButtons(1)->GetChecked());
}

TEST_F(RadioGroupTest, ArrowsMoveTheChoiceAmongTheGroupsButtons) {
  Group->SetItemIndex(0);
  Log.Take();
  Group->GetButtons(0)->SetFocus();
  ControlKey(VK_DOWN);
  EXPECT_EQ(Group->GetItemIndex(), 1);
  EXPECT_TRUE(Group->GetButtons(1)->Focused());
  ControlKey(VK_UP);
  ControlKey(VK_UP);
  EXPECT_EQ(Group->GetItemIndex(), 2);
  EXPECT_EQ(Log.Take(), "click(Group) click(Group) click(Group)");
}

TEST_F(RadioGroupTest, TheButtonsBelongToTheGroupNotToTheForm) {
  Integer FormComponents = Form->GetComponentCount();
  Group->GetItems()->Add("Black");
  EXPECT_EQ(Form->GetComponentCount(), FormComponents);
  EXPECT_EQ(Group->GetButtons(3)->GetOwner(), Group);
  struct TCollect {
    std::vector<TComponent*> Children;
    void Add(TComponent* C) { Children.push_back(C); }
  } Collect;
  Group->GetChildren(TGetChildProc::Bind<&TCollect::Add>(&Collect), Form);
  EXPECT_TRUE(Collect.Children.empty());
  Group->Free();
  Group = nullptr;
}

struct TColumnsCase {
  Integer Items;
  Integer Columns;
  Integer DistinctLefts;
  Integer DistinctTops;
};

class RadioGroupColumnsTest : public RadioGroupTest,
                              public ::testing::WithParamInterface<TColumnsCase> {};

TEST_P(RadioGroupColumnsTest, ButtonsFillColumnsTopToBottomInsideTheFrame) {
  const TColumnsCase& C = GetParam();
  Group->GetItems()->Clear();
  for (Integer I = 0; I < C.Items; ++I) Group->GetItems()->Add("Item " + std::to_string(I));
  Group->SetColumns(C.Columns);
  std::set<Integer> Lefts, Tops;
  Integer TextHeight = Group->GetCanvas()->TextHeight("0");
  for (Integer I = 0; I < C.Items; ++I) {
    TRadioButton* B = Group->GetButtons(I);
    Lefts.insert(B->GetLeft());
    Tops.insert(B->GetTop());
    EXPECT_GE(B->GetTop(), TextHeight);
    EXPECT_LE(B->GetLeft() + B->GetWidth(), Group->GetWidth());
    EXPECT_LE(B->GetTop() + B->GetHeight(), Group->GetHeight());
  }
  EXPECT_EQ(static_cast<Integer>(Lefts.size()), C.DistinctLefts);
  EXPECT_EQ(static_cast<Integer>(Tops.size()), C.DistinctTops);
  // The second button is below the first unless every column holds one button.
  if (C.Items > 1 && C.DistinctTops > 1) {
    EXPECT_GT(Group->GetButtons(1)->GetTop(), Group->GetButtons(0)->GetTop());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RadioGroupColumnsTest,
                         ::testing::Values(TColumnsCase{3, 1, 1, 3}, TColumnsCase{4, 2, 2, 2},
                                           TColumnsCase{5, 2, 2, 3}, TColumnsCase{3, 3, 3, 1},
                                           TColumnsCase{2, 4, 2, 1}));

TEST_F(RadioGroupTest, ColumnsStayBetweenOneAndSixteen) {
  Group->SetColumns(0);
  EXPECT_EQ(Group->GetColumns(), 1);
  Group->SetColumns(40);
  EXPECT_EQ(Group->GetColumns(), 16);
}

TEST_F(RadioGroupTest, InDesignStateTheChoiceDoesNotChangeAndTheButtonsLetTheMouseThrough) {
  Group->SetItemIndex(0);
  Log.Take();
  DesignWithGreedyHook();
  EXPECT_TRUE(Group->GetButtons(1)->IsDesigning());
  ControlClick(Group->GetButtons(1), POINT{5, 8});
  ControlKey(VK_DOWN);
  EXPECT_EQ(Group->GetItemIndex(), 0);
  EXPECT_EQ(Log.Take(), "");
  // Without the hook taking it, the hit test of a button goes through to the group.
  Hook.OnDesignMsg = [](TControl*, TMessage&) { return false; };
  EXPECT_EQ(Group->GetButtons(1)->Perform(WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

}  // namespace
}  // namespace buttons_test
