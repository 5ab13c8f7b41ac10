// Collections: order, identity, name paths, change notices and assignment.

#include <gtest/gtest.h>

#include "classes/Classes.h"

namespace {

// Exercises collections through a fixture: a component creates and owns a collection of text
// items, and registration publishes that collection as a property so name paths can be checked.
// The collection subclass counts its Update calls and logs each Notify as a mark plus the item's
// ID, and tests reset both before the steps they measure. Expected IDs and indexes depend on every
// earlier add, move and delete in the same test, so inserting a step shifts the numbers after it.
class TPanelItem : public TCollectionItem {
  DECLARE_CLASS(TPanelItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  void Assign(TPersistent* ASource) override {
    if (auto* Source = dynamic_cast<TPanelItem*>(ASource)) {
      Text = Source->Text;
      Changed(false);
      return;
    }
    // Reached for a null source as well as one of another class, since the cast gives null for
    // both.
    inherited::Assign(ASource);
  }
  String GetDisplayName() const override {
    return Text.empty() ? inherited::GetDisplayName() : Text;
  }
  String Text;
};

class TPanels : public TOwnedCollection {
  DECLARE_CLASS(TPanels, TOwnedCollection)
 public:
  using TOwnedCollection::TOwnedCollection;
  int Updates = 0;
  std::string Notices;

 protected:
  void Update(TCollectionItem* AItem) override {
    ++Updates;
    (void)AItem;
  }
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override {
    // The mark is "+" for added, "x" for extracting and "d" for any other action, so adding the
    // item with ID 2 appends "+2".
    Notices += (AAction == cnAdded        ? "+"
                : AAction == cnExtracting ? "x"
                                          : "d") +
               std::to_string(AItem->GetID());
  }
};

class TStatusBarLike : public TComponent {
  DECLARE_CLASS(TStatusBarLike, TComponent)
 public:
  explicit TStatusBarLike(TComponent* AOwner)
      : TComponent(AOwner), FPanels(TPanels::Create(this, TPanelItem::StaticClass())) {}
  void Destroy() override {
    // FPanels is a raw pointer created with this component as owner, so it is released here, while
    // the component still exists.
    FreeAndNil(FPanels);
    inherited::Destroy();
  }
  TPanels* GetPanels() const { return FPanels; }

 private:
  TPanels* FPanels;
};

// Derives from TCollectionItem directly, not from TPanelItem, which makes it a wrong item class
// for the collections used here.
class TOtherItem : public TCollectionItem {
  DECLARE_CLASS(TOtherItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
};

}  // namespace

REGISTER_CLASS(TPanelItem, "Tests") {}
REGISTER_CLASS(TPanels, "Tests") {}
REGISTER_CLASS(TOtherItem, "Tests") {}
REGISTER_CLASS(TStatusBarLike, "Tests") { B.Property("Panels", &TStatusBarLike::GetPanels); }

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bar = TStatusBarLike::Create(nullptr);
    Bar->SetName("StatusBar1");
    Panels = Bar->GetPanels();
  }
  // Frees Panels too, through TStatusBarLike::Destroy, so tests must not free it themselves.
  void TearDown() override { Bar->Free(); }
  TStatusBarLike* Bar = nullptr;
  TPanels* Panels = nullptr;
};

TEST_F(CollectionTest, NamePathsLeadThroughTheOwningComponent) {
  TCollectionItem* P0 = Panels->Add();
  TCollectionItem* P1 = Panels->Add();
  EXPECT_EQ(Panels->GetPropName(), "Panels");
  EXPECT_EQ(Panels->GetNamePath(), "StatusBar1.Panels");
  EXPECT_EQ(P0->GetNamePath(), "StatusBar1.Panels[0]");
  EXPECT_EQ(P1->GetNamePath(), "StatusBar1.Panels[1]");
  EXPECT_EQ(P1->GetOwner(), Panels);
  EXPECT_EQ(Panels->GetOwner(), Bar);
  EXPECT_EQ(P0->GetDisplayName(), "TPanelItem");
  // Without an owner path an item names its class.
  TCollection* Loose = TCollection::Create(TPanelItem::StaticClass());
  EXPECT_EQ(Loose->Add()->GetNamePath(), "TCollection[0]");
  Loose->Free();
}

TEST_F(CollectionTest, IdsStayWithItemsWhileTheyMove) {
  for (int I = 0; I < 4; ++I) Panels->Add();
  TCollectionItem* Third = Panels->GetItem(2);
  Third->SetIndex(0);
  EXPECT_EQ(Panels->GetItem(0), Third);
  EXPECT_EQ(Third->GetID(), 2);
  Third->SetIndex(100);  // clamped to the last place
  EXPECT_EQ(Third->GetIndex(), 3);
  EXPECT_EQ(Panels->FindItemID(2), Third);
  // After the two moves the IDs stand as [0,1,3,2], so this removes ID 0.
  Panels->Delete(0);
  TCollectionItem* Next = Panels->Add();
  EXPECT_EQ(Next->GetID(), 4);  // ids are never reused
  EXPECT_EQ(Panels->FindItemID(0), nullptr);
  EXPECT_THROW(Panels->GetItem(4), EListError);
  EXPECT_THROW(Panels->Delete(-1), EListError);
  EXPECT_EQ(Panels->GetCount(), 4);
  TCollectionItem* Taken = Panels->Insert(1);
  Taken->SetCollection(nullptr);  // taken out, now the caller's to free
  EXPECT_EQ(Panels->GetCount(), 4);
  EXPECT_EQ(Taken->GetIndex(), -1);
  Taken->Free();
}

TEST_F(CollectionTest, ChangesFoldInsideUpdateBrackets) {
  Panels->Add();
  Panels->Add();
  // The two adds above have already left their marks, so both records start again from zero.
  Panels->Updates = 0;
  Panels->Notices.clear();
  Panels->BeginUpdate();
  Panels->Add();
  Panels->GetItem(0)->SetIndex(2);
  Panels->Delete(1);
  EXPECT_EQ(Panels->Updates, 0);
  Panels->EndUpdate();
  // Three changes inside the bracket give one Update, while the add and the delete still leave
  // their own notices and the move leaves none.
  EXPECT_EQ(Panels->Updates, 1);
  EXPECT_EQ(Panels->Notices, "+2d2x2");  // [1,2,0] after the move: index 1 is id 2
  // Freeing an item takes it out of its collection.
  Panels->GetItem(0)->Free();
  EXPECT_EQ(Panels->GetCount(), 1);
  EXPECT_EQ(Panels->Updates, 2);
}

TEST_F(CollectionTest, AssignCopiesItemsAndRejectsOtherClasses) {
  static_cast<TPanelItem*>(Panels->Add())->Text = "one";
  static_cast<TPanelItem*>(Panels->Add())->Text = "two";
  TCollection* Copy = TCollection::Create(TPanelItem::StaticClass());
  // This item must vanish: Assign replaces the contents, so the count below is 2, not 3.
  Copy->Add();
  Copy->Assign(Panels);
  ASSERT_EQ(Copy->GetCount(), 2);
  // An item whose Text was not copied would show its class name here.
  EXPECT_EQ(Copy->GetItem(1)->GetDisplayName(), "two");
  EXPECT_NE(Copy->GetItem(1), Panels->GetItem(1));
  try {
    Copy->Assign(Bar);
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TStatusBarLike to a TCollection");
  }
  EXPECT_EQ(Copy->GetCount(), 2);
  // An item of another class cannot join.
  EXPECT_THROW(TOtherItem::Create(Copy), EInvalidCast);
  // The failed construction must leave no half-made item behind.
  EXPECT_EQ(Copy->GetCount(), 2);
  // Created without an owner, so the fixture's teardown does not reach it.
  Copy->Free();
}
