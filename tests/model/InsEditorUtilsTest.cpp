// The editor-utilities service: the base unique-name rule, the array form of SetObjects, and the
// reference count with its reset.

#include "model/KVXInsEditorUtils.h"
#include "rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Component classes whose names test the prefix rule.
class TWidget : public TComponent {
  DECLARE_CLASS(TWidget, TComponent)
 public:
  explicit TWidget(TComponent* AOwner) : TComponent(AOwner) {}
};
class tGauge : public TComponent {
  DECLARE_CLASS(tGauge, TComponent)
 public:
  explicit tGauge(TComponent* AOwner) : TComponent(AOwner) {}
};
class T : public TComponent {
  DECLARE_CLASS(T, TComponent)
 public:
  explicit T(TComponent* AOwner) : TComponent(AOwner) {}
};
class XDial : public TComponent {
  DECLARE_CLASS(XDial, TComponent)
 public:
  explicit XDial(TComponent* AOwner) : TComponent(AOwner) {}
};
DEFINE_CLASS(TWidget, "InsEditorUtilsTest") {}
DEFINE_CLASS(tGauge, "InsEditorUtilsTest") {}
DEFINE_CLASS(T, "InsEditorUtilsTest") {}
DEFINE_CLASS(XDial, "InsEditorUtilsTest") {}

class TRecUtils : public TKVXEditorUtils {
  DECLARE_CLASS(TRecUtils, TKVXEditorUtils)
 public:
  explicit TRecUtils(bool* AFreed = nullptr) : FFreed(AFreed) {}
  using TKVXEditorUtils::SetObjects;

  std::vector<void*> Received;
  Integer Calls = 0;

  void GetObjects(TList*) override {}
  void SetObjects(TList* AObjects) override {
    ++Calls;
    Received.assign(AObjects->begin(), AObjects->end());
  }
  void MarkModified() override {}
  void Destroy() override {
    if (FFreed) *FFreed = true;
    inherited::Destroy();
  }

 private:
  bool* FFreed;
};
DEFINE_CLASS(TRecUtils, "InsEditorUtilsTest") {}

struct TFree {
  void operator()(TObject* AObject) const {
    if (AObject) AObject->Free();
  }
};

}  // namespace

TEST(InsEditorUtils, TheUniqueNameIsTheClassNameAndTheFirstFreeNumber) {
  enum TKind { kWidget, kGauge, kT, kDial };
  struct TCase {
    TKind Kind;
    std::vector<const char*> Taken;  // names of other components of the owner
    const char* Name;                // the new component's own name, or nullptr
    const char* Expected;
  };
  const TCase Cases[] = {
      {kWidget, {}, nullptr, "Widget1"},
      // Only a leading "T" or "t" goes, and only when more follows.
      {kGauge, {}, nullptr, "Gauge1"},
      {kT, {}, nullptr, "T1"},
      {kDial, {}, nullptr, "XDial1"},
      // The first free number, gaps first; names are compared without case.
      {kWidget, {"Widget1", "Widget2"}, nullptr, "Widget3"},
      {kWidget, {"Widget2"}, nullptr, "Widget1"},
      {kWidget, {"WIDGET1", "widget2"}, nullptr, "Widget3"},
      // Other classes' names and other spellings do not count.
      {kWidget, {"Gauge1", "Widget01", "Widget"}, nullptr, "Widget1"},
      // The component's own name counts as taken: the rule asks for another free name.
      {kWidget, {}, "Widget1", "Widget2"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Expected);
    std::unique_ptr<TComponent, TFree> Owner(TComponent::Create(nullptr));
    for (const char* Name : C.Taken) TComponent::Create(Owner.get())->SetName(Name);
    TComponent* Comp = nullptr;
    switch (C.Kind) {
      case kWidget:
        Comp = TWidget::Create(Owner.get());
        break;
      case kGauge:
        Comp = tGauge::Create(Owner.get());
        break;
      case kT:
        Comp = T::Create(Owner.get());
        break;
      case kDial:
        Comp = XDial::Create(Owner.get());
        break;
    }
    if (C.Name) Comp->SetName(C.Name);
    std::unique_ptr<TRecUtils, TFree> Utils(TRecUtils::Create());
    EXPECT_EQ(Utils->GetUniqueCompName(Comp), C.Expected);
  }
}

TEST(InsEditorUtils, AComponentWithoutOwnerHasNoUniqueName) {
  std::unique_ptr<TComponent, TFree> Comp(TWidget::Create(nullptr));
  std::unique_ptr<TRecUtils, TFree> Utils(TRecUtils::Create());
  EXPECT_THROW(Utils->GetUniqueCompName(Comp.get()), EAssertionFailed);
  EXPECT_THROW(Utils->GetUniqueCompName(nullptr), EAssertionFailed);
}

TEST(InsEditorUtils, TheArrayFormOfSetObjectsHandsTheListFormACopy) {
  std::unique_ptr<TComponent, TFree> A(TComponent::Create(nullptr));
  std::unique_ptr<TComponent, TFree> B(TComponent::Create(nullptr));
  std::unique_ptr<TRecUtils, TFree> Utils(TRecUtils::Create());
  Utils->SetObjects(std::vector<TPersistent*>{B.get(), A.get()});
  EXPECT_EQ(Utils->Calls, 1);
  EXPECT_EQ(Utils->Received, (std::vector<void*>{B.get(), A.get()}));
  Utils->SetObjects(std::vector<TPersistent*>{});
  EXPECT_EQ(Utils->Calls, 2);
  EXPECT_TRUE(Utils->Received.empty());
}

TEST(InsEditorUtils, TheLastReleaseFreesAndAResetStays) {
  bool Freed = false;
  TRecUtils* Utils = TRecUtils::Create(&Freed);
  EXPECT_EQ(Utils->AddRef(), Utils);
  Utils->AddRef();
  Utils->AddRef();
  EXPECT_EQ(Utils->GetRefCount(), 3);
  Utils->Release(false);
  EXPECT_FALSE(Utils->GetIsReset());
  // The owner's release resets the service for every other holder.
  Utils->Release(true);
  EXPECT_TRUE(Utils->GetIsReset());
  EXPECT_FALSE(Freed);
  // A later release without reset does not undo it, and the last one frees.
  Utils->AddRef();
  Utils->Release(false);
  EXPECT_TRUE(Utils->GetIsReset());
  Utils->Release(false);
  EXPECT_TRUE(Freed);

  // A service nobody took a reference to goes with its first release.
  Freed = false;
  TRecUtils::Create(&Freed)->Release(false);
  EXPECT_TRUE(Freed);
}
