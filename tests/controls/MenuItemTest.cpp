// Menu items without windows on the screen: the sub-item list and its rules (a table of edits with
// their errors), radio groups, the handles built from the items, items following their action, and
// items and menus streaming as a form's children.

#include <gtest/gtest.h>

#include "support/StreamTestText.h"

#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/Menus.h"
#include "rtl/Streams.h"
#include "support/WinTest.h"

#include <functional>

namespace {

// The captions of a level, "A B C".
String Captions(const TMenuItem* AItem) {
  String R;
  for (Integer I = 0; I < AItem->GetCount(); ++I) {
    if (!R.empty()) R += " ";
    R += AItem->GetItems(I)->GetCaption();
  }
  return R;
}

void CountClick(void* AData, TObject*) { ++*static_cast<int*>(AData); }

TMenuItem* Item(const String& ACaption, Byte AGroup = 0) {
  TMenuItem* I = TMenuItem::Create(nullptr);
  I->SetCaption(ACaption);
  I->SetGroupIndex(AGroup);
  return I;
}

// [SECTION] The sub-item list
// ----------------------------------------------------------------------

// A level A(0) B(0) C(1) D(1) (captions with their group index) under Root, with an item X
// (group 0) and a sub-item E of A outside it.
struct TLevel {
  TMenuItem* Root = Item("Root");
  TMenuItem* A = Item("A");
  TMenuItem* B = Item("B");
  TMenuItem* C = Item("C", 1);
  TMenuItem* D = Item("D", 1);
  TMenuItem* E = Item("E");
  TMenuItem* X = Item("X");
  TLevel() {
    Root->Add({A, B, C, D});
    A->Add(E);
  }
  ~TLevel() {
    // The items a case took out are the fixture's to free; the others go with Root.
    std::vector<TMenuItem*> Loose;
    for (TMenuItem* I : {B, C, D, X})
      if (I != Root && I->GetParent() == nullptr) Loose.push_back(I);
    Root->Free();
    for (TMenuItem* I : Loose) I->Free();
  }
  TLevel(const TLevel&) = delete;
  TLevel& operator=(const TLevel&) = delete;
};

struct TEditCase {
  const char* Name;
  std::function<void(TLevel&)> Edit;
  const char* Order;  // the level afterwards
  const char* Error;  // the EMenuError's text, "" for none
};

class MenuItemListTest : public ::testing::TestWithParam<TEditCase> {};

TEST_P(MenuItemListTest, EditsKeepTheRulesAndAFailedOneChangesNothing) {
  const TEditCase& Case = GetParam();
  TLevel L;
  String Error;
  try {
    Case.Edit(L);
  } catch (const EMenuError& E) {
    Error = E.Message();
  }
  EXPECT_EQ(Error, Case.Error);
  EXPECT_EQ(Captions(L.Root), Case.Order);
  // Every item of the level has it as its parent; the others none (or their own).
  for (Integer I = 0; I < L.Root->GetCount(); ++I) {
    EXPECT_EQ(L.Root->GetItems(I)->GetParent(), L.Root);
    EXPECT_EQ(L.Root->GetItems(I)->GetMenuIndex(), I);
  }
  for (Integer I = 1; I < L.Root->GetCount(); ++I)
    EXPECT_LE(L.Root->GetItems(I - 1)->GetGroupIndex(), L.Root->GetItems(I)->GetGroupIndex());
}

const char* const IndexError = "Menu index out of range";
const char* const Twice = "Menu inserted twice";
const char* const Itself = "A menu item cannot be inserted into itself or one of its sub-items";
const char* const GroupError = "GroupIndex cannot be less than a previous menu item's GroupIndex";

INSTANTIATE_TEST_SUITE_P(
    MenuItemEdits, MenuItemListTest,
    ::testing::Values(
        TEditCase{"InsertFirst", [](TLevel& L) { L.Root->Insert(0, L.X); }, "X A B C D", ""},
        TEditCase{"InsertAtTheEndTakesThePreviousGroup",
                  [](TLevel& L) {
                    L.Root->Insert(4, L.X);
                    EXPECT_EQ(L.X->GetGroupIndex(), 1);
                  },
                  "A B C D X", ""},
        TEditCase{"InsertPastTheEnd", [](TLevel& L) { L.Root->Insert(5, L.X); }, "A B C D",
                  IndexError},
        TEditCase{"InsertBeforeTheStart", [](TLevel& L) { L.Root->Insert(-1, L.X); }, "A B C D",
                  IndexError},
        TEditCase{"InsertAHigherGroupBeforeALowerOne",
                  [](TLevel& L) {
                    L.X->SetGroupIndex(1);
                    L.Root->Insert(1, L.X);
                  },
                  "A B C D", GroupError},
        TEditCase{"InsertAHigherGroupAtItsPlace",
                  [](TLevel& L) {
                    L.X->SetGroupIndex(1);
                    L.Root->Insert(2, L.X);
                  },
                  "A B X C D", ""},
        TEditCase{"InsertAnItemThatHasAParent", [](TLevel& L) { L.Root->Insert(0, L.E); },
                  "A B C D", Twice},
        TEditCase{"InsertAParentIntoItsChild", [](TLevel& L) { L.E->Add(L.Root); }, "A B C D",
                  Itself},
        TEditCase{"InsertIntoItself", [](TLevel& L) { L.X->Add(L.X); }, "A B C D", Itself},
        TEditCase{"AddSeveral",
                  [](TLevel& L) {
                    TMenuItem* Y = Item("Y");
                    L.X->SetGroupIndex(1);
                    L.Root->Add({L.X, Y});
                    EXPECT_EQ(Y->GetGroupIndex(), 1);
                  },
                  "A B C D X Y", ""},
        TEditCase{"DeleteTakesOutWithoutFreeing",
                  [](TLevel& L) {
                    L.Root->Delete(1);
                    EXPECT_EQ(L.B->GetParent(), nullptr);
                    EXPECT_EQ(L.B->GetMenuIndex(), -1);
                  },
                  "A C D", ""},
        TEditCase{"DeletePastTheEnd", [](TLevel& L) { L.Root->Delete(4); }, "A B C D", IndexError},
        TEditCase{"DeleteFromAnEmptyItem", [](TLevel& L) { L.X->Delete(0); }, "A B C D",
                  IndexError},
        TEditCase{"RemoveASubItem", [](TLevel& L) { L.Root->Remove(L.C); }, "A B D", ""},
        TEditCase{"RemoveAnItemOfAnotherLevel", [](TLevel& L) { L.Root->Remove(L.E); }, "A B C D",
                  "Sub-menu is not in menu"},
        TEditCase{"MenuIndexMoves", [](TLevel& L) { L.A->SetMenuIndex(1); }, "B A C D", ""},
        TEditCase{"MenuIndexClampsBelow", [](TLevel& L) { L.B->SetMenuIndex(-5); }, "B A C D", ""},
        TEditCase{"MenuIndexClampsAbove", [](TLevel& L) { L.C->SetMenuIndex(99); }, "A B D C", ""},
        TEditCase{"MenuIndexIntoAHigherGroup", [](TLevel& L) { L.B->SetMenuIndex(99); }, "A B C D",
                  GroupError},
        TEditCase{"MenuIndexWithoutParentDoesNothing",
                  [](TLevel& L) {
                    L.X->SetMenuIndex(3);
                    EXPECT_EQ(L.X->GetMenuIndex(), -1);
                  },
                  "A B C D", ""},
        TEditCase{"GroupIndexBelowAPreviousOne", [](TLevel& L) { L.D->SetGroupIndex(0); },
                  "A B C D", GroupError},
        TEditCase{"GroupIndexAboveAFollowingOne", [](TLevel& L) { L.B->SetGroupIndex(2); },
                  "A B C D", GroupError},
        TEditCase{"GroupIndexOfTheLastItem",
                  [](TLevel& L) {
                    L.D->SetGroupIndex(7);
                    EXPECT_EQ(L.D->GetGroupIndex(), 7);
                  },
                  "A B C D", ""},
        TEditCase{"FreeingAnItemTakesItOut",
                  [](TLevel& L) {
                    L.B->Free();
                    L.B = L.Root;
                  },
                  "A C D", ""},
        TEditCase{"ItemsOutOfRange", [](TLevel& L) { L.Root->GetItems(4); }, "A B C D", IndexError},
        TEditCase{"ClearFreesTheItems",
                  [](TLevel& L) {
                    L.Root->Clear();
                    // Already freed: the fixture must not free them again.
                    L.B = L.C = L.D = L.Root;
                  },
                  "", ""}),
    [](const ::testing::TestParamInfo<TEditCase>& AInfo) { return String(AInfo.param.Name); });

TEST(MenuItemTest, FindIgnoresAcceleratorsAndCaseParentMenuAndLines) {
  TMainMenu* Menu = TMainMenu::Create(nullptr);
  TMenuItem* File = Item("&File");
  TMenuItem* SaveAs = Item("Save &As...");
  TMenuItem* Line = Item("-");
  TMenuItem* Amp = Item("Fish && &Chips");
  Menu->GetItems()->Add(File);
  File->Add({SaveAs, Line, Amp});
  EXPECT_EQ(Menu->GetItems()->Find("file"), File);
  EXPECT_EQ(File->Find("SAVE AS..."), SaveAs);
  EXPECT_EQ(File->Find("Save &As..."), SaveAs);
  EXPECT_EQ(File->Find("fish && chips"), Amp);
  EXPECT_EQ(File->Find("Save"), nullptr);
  // Only direct sub-items count.
  EXPECT_EQ(Menu->GetItems()->Find("Save As..."), nullptr);
  EXPECT_TRUE(Line->IsLine());
  EXPECT_FALSE(Amp->IsLine());
  EXPECT_EQ(StripHotkey("Fish && &Chips"), "Fish & Chips");
  EXPECT_EQ(GetHotkey("Fish && &Chips"), "c");
  EXPECT_EQ(GetHotkey("None"), "");
  // The menu an item belongs to, through any depth; the parent component is the menu at the top.
  EXPECT_EQ(SaveAs->GetParentMenu(), Menu);
  EXPECT_EQ(File->GetParentComponent(), Menu);
  EXPECT_EQ(SaveAs->GetParentComponent(), File);
  EXPECT_TRUE(SaveAs->HasParent());
  File->Remove(SaveAs);
  EXPECT_EQ(SaveAs->GetParentMenu(), nullptr);
  SaveAs->SetParentComponent(Menu);
  EXPECT_EQ(Captions(Menu->GetItems()), "&File Save &As...");
  SaveAs->SetParentComponent(File);
  EXPECT_EQ(Captions(File), "- Fish && &Chips Save &As...");
  // Every item has a command id of its own.
  EXPECT_NE(File->GetCommand(), 0);
  EXPECT_NE(File->GetCommand(), SaveAs->GetCommand());
  EXPECT_EQ(Menu->FindItem(SaveAs->GetCommand(), fkCommand), SaveAs);
  Menu->Free();
}

TEST(MenuItemTest, RadioItemsOfAGroupCheckOneAtATime) {
  TMenuItem* Root = Item("Root");
  TMenuItem* R1 = Item("R1", 1);
  TMenuItem* R2 = Item("R2", 1);
  TMenuItem* R3 = Item("R3", 1);
  TMenuItem* Other = Item("Other", 2);
  TMenuItem* Plain = Item("Plain", 2);
  for (TMenuItem* I : {R1, R2, R3, Other}) I->SetRadioItem(true);
  Root->Add({R1, R2, R3, Other, Plain});
  auto Checks = [&] {
    String S;
    for (TMenuItem* I : {R1, R2, R3, Other, Plain}) S += I->GetChecked() ? "x" : ".";
    return S;
  };
  Other->SetChecked(true);
  Plain->SetChecked(true);
  R1->SetChecked(true);
  EXPECT_EQ(Checks(), "x..xx");
  R2->SetChecked(true);
  EXPECT_EQ(Checks(), ".x.xx");
  // A plain item of the same group is no radio item.
  R3->SetChecked(true);
  EXPECT_EQ(Checks(), "..xxx");
  // AutoCheck: a radio item clicked is checked and stays so; a plain one toggles.
  for (TMenuItem* I : {R1, R3, Plain}) I->SetAutoCheck(true);
  R1->Click();
  EXPECT_EQ(Checks(), "x..xx");
  R1->Click();
  EXPECT_EQ(Checks(), "x..xx");
  Plain->Click();
  EXPECT_EQ(Checks(), "x..x.");
  // A radio item that turns into the group's checked one by its group or its kind.
  R3->SetRadioItem(false);
  R3->SetChecked(true);
  R3->SetRadioItem(true);
  EXPECT_EQ(Checks(), "..xx.");
  // A disabled item does not check on a click.
  R2->SetEnabled(false);
  R2->SetAutoCheck(true);
  R2->Click();
  EXPECT_EQ(Checks(), "..xx.");
  // The default item is one per level.
  R1->SetDefault(true);
  R2->SetDefault(true);
  EXPECT_FALSE(R1->GetDefault());
  EXPECT_TRUE(R2->GetDefault());
  Root->Free();
}

// [SECTION] Handles
// ---------------------------------------------------------------------------------

String EntryText(HMENU AMenu, UINT APos) {
  char Buf[128] = {};
  GetMenuString(AMenu, APos, Buf, sizeof(Buf), MF_BYPOSITION);
  return Buf;
}

TEST(MenuItemTest, HandlesFollowTheItemsLevelByLevel) {
  TPopupMenu* Menu = TPopupMenu::Create(nullptr);
  TMenuItem* Root = Menu->GetItems();
  TMenuItem* New = Item("&New");
  TMenuItem* Line = Item("-");
  TMenuItem* Recent = Item("&Recent");
  TMenuItem* One = Item("&One");
  TMenuItem* Hidden = Item("Hidden");
  TMenuItem* Exit = Item("E&xit");
  New->SetShortCut(TextToShortCut("Ctrl+N"));
  New->SetDefault(true);
  Exit->SetEnabled(false);
  Hidden->SetVisible(false);
  Root->Add({New, Line, Recent, Hidden, Exit});
  Recent->Add(One);
  HMENU H = Menu->GetHandle();
  ASSERT_TRUE(IsMenu(H));
  EXPECT_EQ(Menu->FindItem(reinterpret_cast<UINT_PTR>(H), fkHandle), Root);
  // Hidden items are left out; the shortcut follows a tab; states and ids are the items'.
  ASSERT_EQ(GetMenuItemCount(H), 4);
  EXPECT_EQ(EntryText(H, 0), "&New\tCtrl+N");
  EXPECT_EQ(GetMenuItemID(H, 0), New->GetCommand());
  EXPECT_NE(GetMenuState(H, 0, MF_BYPOSITION) & MF_DEFAULT, 0u);
  EXPECT_NE(GetMenuState(H, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetSubMenu(H, 2), Recent->GetHandle());
  EXPECT_EQ(EntryText(GetSubMenu(H, 2), 0), "&One");
  EXPECT_NE(GetMenuState(H, 3, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_EQ(Menu->FindItem(reinterpret_cast<UINT_PTR>(GetSubMenu(H, 2)), fkHandle), Recent);
  EXPECT_EQ(Menu->FindItem(New->GetShortCut(), fkShortCut), New);
  // Changes show at once, in the level that holds the item.
  New->SetCaption("&New...");
  Exit->SetEnabled(true);
  Exit->SetChecked(true);
  Hidden->SetVisible(true);
  EXPECT_EQ(EntryText(H, 0), "&New...\tCtrl+N");
  ASSERT_EQ(GetMenuItemCount(H), 5);
  EXPECT_EQ(GetMenuState(H, 4, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), MF_CHECKED);
  // A level that loses its last sub-item loses its sub-menu; one that gains one gets it.
  One->Free();
  EXPECT_EQ(GetSubMenu(H, 2), nullptr);
  New->Add(Item("&Blank"));
  ASSERT_NE(GetSubMenu(H, 0), nullptr);
  EXPECT_EQ(EntryText(GetSubMenu(H, 0), 0), "&Blank");
  // A handle destroyed behind the menu's back is made again when asked for.
  DestroyMenu(H);
  HMENU H2 = Menu->GetHandle();
  EXPECT_TRUE(IsMenu(H2));
  EXPECT_EQ(GetMenuItemCount(H2), 5);
  EXPECT_EQ(EntryText(GetSubMenu(H2, 0), 0), "&Blank");
  // Commands reach the items; unknown ones are not the menu's.
  int Clicks = 0;
  Exit->SetOnClick(TNotifyEvent::Bind(&CountClick, &Clicks));
  EXPECT_TRUE(Menu->DispatchCommand(Exit->GetCommand()));
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(Menu->DispatchCommand(0xFFFF));
  Menu->Free();
  // Freeing the menu destroyed its handles (the test's end checks that no menu is left).
  EXPECT_FALSE(IsMenu(H2));
}

// [SECTION] Actions
// ---------------------------------------------------------------------------------

struct TActionCounter {
  int Executed = 0;
  int Updated = 0;
  bool EnableOnUpdate = true;
  static void Execute(void* AData, TObject*) { ++static_cast<TActionCounter*>(AData)->Executed; }
  static void Update(void* AData, TObject* ASender) {
    auto* Self = static_cast<TActionCounter*>(AData);
    ++Self->Updated;
    static_cast<TCustomAction*>(ASender)->SetEnabled(Self->EnableOnUpdate);
  }
};

TEST(MenuItemTest, ItemsFollowTheirActionUntilChangedOnTheirOwn) {
  TActionCounter Count;
  TAction* A = TAction::Create(nullptr);
  A->SetCaption("&Open...");
  A->SetHint("Open|Opens a file");
  A->SetShortCut(TextToShortCut("Ctrl+O"));
  A->SetImageIndex(3);
  A->SetChecked(true);
  A->SetOnExecute(TNotifyEvent::Bind(&TActionCounter::Execute, &Count));
  TMenuItem* I = Item("");
  I->SetAction(A);
  EXPECT_EQ(I->GetAction(), A);
  EXPECT_EQ(I->GetCaption(), "&Open...");
  EXPECT_EQ(I->GetHint(), "Open|Opens a file");
  EXPECT_EQ(I->GetShortCut(), TextToShortCut("Ctrl+O"));
  EXPECT_EQ(I->GetImageIndex(), 3);
  EXPECT_TRUE(I->GetChecked());
  // What follows the action is not stored with the item.
  EXPECT_FALSE(I->IsCaptionStored());
  EXPECT_FALSE(I->IsOnClickStored());
  // Changes of the action reach the item.
  A->SetCaption("&Open File...");
  A->SetEnabled(false);
  A->SetVisible(false);
  A->SetChecked(false);
  EXPECT_EQ(I->GetCaption(), "&Open File...");
  EXPECT_FALSE(I->GetEnabled());
  EXPECT_FALSE(I->GetVisible());
  EXPECT_FALSE(I->GetChecked());
  // An item's own caption stops following.
  I->SetCaption("Mine");
  EXPECT_TRUE(I->IsCaptionStored());
  A->SetCaption("Theirs");
  EXPECT_EQ(I->GetCaption(), "Mine");
  // A click runs the action; the action's own rules decide (disabled: nothing).
  A->SetEnabled(true);
  A->SetVisible(true);
  I->Click();
  EXPECT_EQ(Count.Executed, 1);
  // The update chain runs before: the update may disable it, and then nothing runs.
  A->SetOnUpdate(TNotifyEvent::Bind(&TActionCounter::Update, &Count));
  Count.EnableOnUpdate = false;
  I->InitiateAction();
  EXPECT_EQ(Count.Updated, 1);
  EXPECT_FALSE(I->GetEnabled());
  I->Click();
  EXPECT_EQ(Count.Executed, 1);
  // An OnClick of the item's own wins over the action.
  Count.EnableOnUpdate = true;
  I->InitiateAction();
  int Own = 0;
  I->SetOnClick(TNotifyEvent::Bind(&CountClick, &Own));
  I->Click();
  EXPECT_EQ(Own, 1);
  EXPECT_EQ(Count.Executed, 1);
  // The action goes first: the item keeps its values and runs nothing.
  A->Free();
  EXPECT_EQ(I->GetAction(), nullptr);
  I->Click();
  EXPECT_EQ(Own, 2);
  I->SetAction(nullptr);
  EXPECT_EQ(I->GetActionLink(), nullptr);
  I->Free();
}

// [SECTION] Streaming
// --------------------------------------------------------------------------------

// A form class that publishes its Menu (as a program's forms do) and a handler for the items.
class TMenuStreamForm : public TForm {
  DECLARE_CLASS(TMenuStreamForm, TForm)
 public:
  using TForm::TForm;
  void ItemClick(TObject*) {}
};

TMenuItem* Named(TComponent* AOwner, const String& AName, const String& ACaption) {
  TMenuItem* I = TMenuItem::Create(AOwner);
  I->SetName(AName);
  I->SetCaption(ACaption);
  return I;
}

TEST(MenuItemTest, ItemsAndMenusStreamAsTheFormsChildren) {
  TMenuStreamForm* Form = TMenuStreamForm::Create(nullptr, 0);
  Form->SetName("MenuStreamForm");
  TMainMenu* Main = TMainMenu::Create(Form);
  Main->SetName("MainMenu1");
  TMenuItem* File = Named(Form, "File1", "&File");
  TMenuItem* New = Named(Form, "New1", "&New");
  New->SetShortCut(TextToShortCut("Ctrl+N"));
  New->SetOnClick(TNotifyEvent::Bind<&TMenuStreamForm::ItemClick>(Form));
  TMenuItem* Exit = Named(Form, "Exit1", "E&xit");
  Exit->SetEnabled(false);
  TMenuItem* Window = Named(Form, "Window1", "&Window");
  Window->SetGroupIndex(9);
  Main->GetItems()->Add({File, Window});
  File->Add({New, Named(Form, "N1", "-"), Exit});
  TPopupMenu* Popup = TPopupMenu::Create(Form);
  Popup->SetName("PopupMenu1");
  Popup->SetAutoPopup(false);
  Popup->SetAlignment(paRight);
  TMenuItem* Cut = Named(Form, "Cut1", "Cu&t");
  Cut->SetRadioItem(true);
  Cut->SetChecked(true);
  Cut->SetGroupIndex(1);
  Popup->GetItems()->Add(Cut);
  // An item of a sub-menu that the menu's items are ordered after: its record follows its parent.
  Cut->SetMenuIndex(0);
  Form->SetMenu(Main);

  const String Text = ComponentToPlainText(Form);
  const String Expected =
      "  object MainMenu1: TMainMenu\n"
      "    object File1: TMenuItem\n"
      "      Caption = '&File'\n"
      "      object New1: TMenuItem\n"
      "        Caption = '&New'\n"
      "        ShortCut = 16462\n"
      "        OnClick = ItemClick\n"
      "      end\n"
      "      object N1: TMenuItem\n"
      "        Caption = '-'\n"
      "      end\n"
      "      object Exit1: TMenuItem\n"
      "        Caption = 'E&xit'\n"
      "        Enabled = False\n"
      "      end\n"
      "    end\n"
      "    object Window1: TMenuItem\n"
      "      Caption = '&Window'\n"
      "      GroupIndex = 9\n"
      "    end\n"
      "  end\n"
      "  object PopupMenu1: TPopupMenu\n"
      "    Alignment = paRight\n"
      "    AutoPopup = False\n"
      "    object Cut1: TMenuItem\n"
      "      Caption = 'Cu&t'\n"
      "      Checked = True\n"
      "      GroupIndex = 1\n"
      "      RadioItem = True\n"
      "    end\n"
      "  end\n"
      "end\n";
  size_t At = Text.find("  object MainMenu1");
  ASSERT_NE(At, String::npos) << Text;
  EXPECT_EQ(Text.substr(At), Expected);
  EXPECT_NE(Text.find("  Menu = MainMenu1\n"), String::npos) << Text;

  TMenuStreamForm* Copy = TMenuStreamForm::Create(nullptr, 0);
  TextToComponent(Text, Copy);
  auto* Main2 = dynamic_cast<TMainMenu*>(Copy->FindComponent("MainMenu1"));
  ASSERT_NE(Main2, nullptr);
  EXPECT_EQ(Copy->GetMenu(), Main2);
  EXPECT_EQ(Captions(Main2->GetItems()), "&File &Window");
  TMenuItem* File2 = Main2->GetItems()->GetItems(0);
  EXPECT_EQ(File2, Copy->FindComponent("File1"));
  EXPECT_EQ(Captions(File2), "&New - E&xit");
  EXPECT_EQ(File2->GetItems(0)->GetShortCut(), TextToShortCut("Ctrl+N"));
  EXPECT_EQ(File2->GetItems(0)->GetOnClick().Data, static_cast<void*>(static_cast<TObject*>(Copy)));
  EXPECT_FALSE(File2->GetItems(2)->GetEnabled());
  auto* Popup2 = dynamic_cast<TPopupMenu*>(Copy->FindComponent("PopupMenu1"));
  ASSERT_NE(Popup2, nullptr);
  EXPECT_FALSE(Popup2->GetAutoPopup());
  EXPECT_TRUE(Popup2->GetItems()->GetItems(0)->GetChecked());
  // Written again, the copy gives the same text.
  const String Again = ComponentToPlainText(Copy);
  EXPECT_EQ(Again.substr(Again.find('\n')), Text.substr(Text.find('\n')));
  // Teardown in both orders: the menu before its form, and with the form.
  Main->Free();
  EXPECT_EQ(Form->GetMenu(), nullptr);
  Form->Free();
  Copy->Free();
}

}  // namespace

REGISTER_CLASS(TMenuStreamForm, "MenuItemTest") {
  B.Property("Menu", &TCustomForm::GetMenu, &TCustomForm::SetMenu);
  B.Method<&TMenuStreamForm::ItemClick>("ItemClick");
}
