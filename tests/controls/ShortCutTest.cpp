// Shortcut values and texts: the text table both ways, round trips over every key, texts that are
// not shortcuts, the standard list, and the shortcut list of SecondaryShortCuts.

#include <gtest/gtest.h>

#include "controls/ShortCuts.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

// Checks that shortcut values and their texts convert into each other, and that the standard list
// and the shortcut string list rest on the same conversion. A value packs a virtual key code in
// the low byte and modifier flags in the top four bits. The table feeds both directions, and a
// sweep over the key and modifier combinations then looks for lost or clashing names. The list
// tests read the parsed shortcut from the object slot beside each string, so they depend on the
// parser cases holding first.
struct TTextCase {
  TShortCut Value;
  const char* Text;
};

// Each text must be the exact spelling ShortCutToText writes, with Shift before Ctrl before Alt,
// because a row is compared in both directions. A looser spelling such as "ctrl+x" would fail the
// first comparison. 16472 is 16384 (scCtrl) plus 88, the code of 'X'.
const TTextCase TextCases[] = {
    {16472, "Ctrl+X"},  // the value forms store for Ctrl+X
    {scCtrl | 'A', "Ctrl+A"},
    {scShift | scCtrl | VK_F1, "Shift+Ctrl+F1"},
    {scShift | scCtrl | scAlt | 'Z', "Shift+Ctrl+Alt+Z"},
    {scShift | scAlt | VK_BACK, "Shift+Alt+BkSp"},
    {scCommand | scCtrl | 'Q', "Ctrl+Cmd+Q"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_ESCAPE, "Esc"},
    {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {scCtrl | VK_RIGHT, "Ctrl+Right"},
    {scCtrl | VK_DOWN, "Ctrl+Down"},
    {'0', "0"},
    {scAlt | '9', "Alt+9"},
    {VK_NUMPAD0, "Num 0"},
    {scCtrl | VK_NUMPAD7, "Ctrl+Num 7"},
    {VK_ADD, "Num +"},
    {VK_DECIMAL, "Num ."},
    {VK_F12, "F12"},
    {VK_F24, "F24"},
    {scCtrl | VK_OEM_PLUS, "Ctrl+="},
    {scCtrl | VK_OEM_MINUS, "Ctrl+-"},
    {VK_OEM_5, "\\"},
    {VK_OEM_7, "'"},
    {VK_PAUSE, "Pause"},
    {VK_SCROLL, "Scroll Lock"},
};

TEST(ShortCutText, TableBothWays) {
  for (const TTextCase& C : TextCases) {
    EXPECT_EQ(ShortCutToText(C.Value), C.Text) << C.Value;
    EXPECT_EQ(TextToShortCut(C.Text), C.Value) << C.Text;
  }
}

TEST(ShortCutText, ReadingIgnoresCaseAndModifierOrder) {
  EXPECT_EQ(TextToShortCut("ctrl+x"), 16472);
  EXPECT_EQ(TextToShortCut("CTRL+SHIFT+f1"), scShift | scCtrl | VK_F1);
  EXPECT_EQ(TextToShortCut("Alt+Shift+bksp"), scShift | scAlt | VK_BACK);
  EXPECT_EQ(TextToShortCut("num 5"), VK_NUMPAD5);
}

TEST(ShortCutText, TextsThatAreNoShortCutGiveZero) {
  // The parser neither trims nor guesses: blanks around a part, a repeated modifier, a key before
  // its modifier and numbers outside F1 to F24 or Num 0 to Num 9 give scNone.
  for (const char* Bad :
       {"", "Ctrl+", "Ctrl", "Shift+Ctrl+", "Foo", "Ctrl+Foo", "Ctrl+Ctrl+X", "Ctrl + X", " Ctrl+X",
        "Ctrl+X ", "X+Ctrl", "F25", "F0", "Num", "Num 10", "Ctrl+XY", "+X", "Shift"})
    EXPECT_EQ(TextToShortCut(Bad), scNone) << '"' << Bad << '"';
}

TEST(ShortCutText, KeysWithoutNameHaveNoText) {
  // Zero, modifier keys alone, mouse buttons, and bits between the key and the modifiers.
  for (TShortCut S :
       {TShortCut(0), TShortCut(scCtrl), TShortCut(VK_SHIFT | scShift), TShortCut(VK_CONTROL),
        TShortCut(VK_MENU), TShortCut(VK_LBUTTON), TShortCut(VK_LWIN), TShortCut(0x0100 | 'A'),
        TShortCut(scCtrl | 0x0800 | 'A')})
    EXPECT_EQ(ShortCutToText(S), "") << S;
}

// Every key with a name, under every combination of modifiers, reads back as itself, and no two
// shortcuts share a text.
TEST(ShortCutText, RoundTripOverEveryNamedKey) {
  std::set<String> Seen;
  int Named = 0;
  for (unsigned Key = 0; Key < 256; ++Key) {
    for (unsigned Mods = 0; Mods < 16; ++Mods) {
      // Shifting by 12 puts the modifiers in bits 12 to 15 and leaves bits 8 to 11 clear, since a
      // value with those set has no text. Key 88 with Mods 4 gives 16472, "Ctrl+X".
      TShortCut S = static_cast<TShortCut>(Key | (Mods << 12));
      String Text = ShortCutToText(S);
      // Unnamed keys are skipped silently, so the total after the loops is what catches a name
      // that got lost: 105 keys times 16 combinations, 1680.
      if (Text.empty()) continue;
      ++Named;
      EXPECT_EQ(TextToShortCut(Text), S) << Text;
      EXPECT_TRUE(Seen.insert(Text).second) << "two shortcuts named " << Text;
    }
  }
  // Letters, digits, 24 function keys, 19 control keys, 15 keypad keys, 11 punctuation keys.
  EXPECT_EQ(Named, (26 + 10 + 24 + 19 + 15 + 11) * 16);
}

TEST(ShortCutValue, KeyAndShiftBothWays) {
  EXPECT_EQ(ShortCut('X', {ssCtrl}), 16472);
  EXPECT_EQ(ShortCut(VK_F1, {ssShift, ssCtrl, ssLeft, ssDouble}), scShift | scCtrl | VK_F1);
  // 0x141 is 'A' plus a bit above the key byte; it is refused, not cut down to Ctrl+A.
  EXPECT_EQ(ShortCut(0x141, {ssCtrl}), scNone);
  Word Key = 0;
  // Starts with ssLeft to show that the call replaces the set instead of adding to it.
  TShiftState Shift{ssLeft};
  ShortCutToKey(scShift | scAlt | scCommand | VK_DELETE, Key, Shift);
  EXPECT_EQ(Key, VK_DELETE);
  EXPECT_EQ(Shift, (TShiftState{ssShift, ssAlt, ssCommand}));
}

TEST(ShortCutStandardValues, ListInEditorOrder) {
  std::vector<String> Texts;
  GetShortCutValues(TGetStrProc::Bind(
      +[](void* AList, const String& S) { static_cast<std::vector<String>*>(AList)->push_back(S); },
      &Texts));
  ASSERT_EQ(Texts.size(), size_t(StandardShortCutCount));
  // 26 Ctrl letters, 26 Ctrl+Alt letters, four runs of 12 function keys and 8 editing keys make
  // 108, so the last run begins at 88 and the tail at 100.
  ASSERT_EQ(StandardShortCutCount, 108);
  EXPECT_EQ(Texts[0], "Ctrl+A");
  EXPECT_EQ(Texts[25], "Ctrl+Z");
  EXPECT_EQ(Texts[26], "Ctrl+Alt+A");
  EXPECT_EQ(Texts[51], "Ctrl+Alt+Z");
  EXPECT_EQ(Texts[52], "F1");
  EXPECT_EQ(Texts[63], "F12");
  EXPECT_EQ(Texts[64], "Ctrl+F1");
  EXPECT_EQ(Texts[76], "Shift+F1");
  EXPECT_EQ(Texts[88], "Shift+Ctrl+F1");
  EXPECT_EQ(Texts[99], "Shift+Ctrl+F12");
  const char* Tail[] = {"Ins",       "Shift+Ins", "Ctrl+Ins", "Del",
                        "Shift+Del", "Ctrl+Del",  "Alt+BkSp", "Shift+Alt+BkSp"};
  for (int I = 0; I < 8; ++I) EXPECT_EQ(Texts[100 + I], Tail[I]);
  std::set<String> Distinct(Texts.begin(), Texts.end());
  EXPECT_EQ(Distinct.size(), Texts.size());
  for (Integer I = 0; I < StandardShortCutCount; ++I)
    EXPECT_EQ(ShortCutToText(GetStandardShortCut(I)), Texts[size_t(I)]);
  EXPECT_THROW(GetStandardShortCut(StandardShortCutCount), EListError);
  EXPECT_THROW(GetStandardShortCut(-1), EListError);
}

TEST(ShortCutList, ObjectSlotsFollowTheTexts) {
  TShortCutList* L = TShortCutList::Create();
  // The slot holds the shortcut number itself in place of a pointer, so it is cast back and must
  // not be dereferenced.
  auto Slot = [L](Integer I) {
    return static_cast<TShortCut>(reinterpret_cast<uintptr_t>(L->GetObject(I)));
  };
  L->Add("Ctrl+Y");
  L->AddShortCut(scShift | VK_INSERT);
  L->Add("nonsense");
  EXPECT_EQ(L->Get(1), "Shift+Ins");
  EXPECT_EQ(Slot(0), scCtrl | 'Y');
  EXPECT_EQ(Slot(1), scShift | VK_INSERT);
  EXPECT_EQ(Slot(2), scNone);
  EXPECT_EQ(L->IndexOfShortCut(scShift | VK_INSERT), 1);
  // Slot 2 holds scNone for the unreadable text, yet searching for scNone does not find it.
  EXPECT_EQ(L->IndexOfShortCut(scNone), -1);
  EXPECT_EQ(L->IndexOfShortCut(scCtrl | 'Z'), -1);

  // Texts set in bulk (as a stream sets them) and changed in place.
  int Changes = 0;
  // Hooked up after the first additions, so the count covers just the bulk set, which reports once
  // for two lines.
  L->SetOnChange(TNotifyEvent::Bind(
      +[](void* N, TObject*) { ++*static_cast<int*>(N); }, &Changes));
  L->SetText("F2\nalt+bksp\n");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Slot(0), VK_F2);
  EXPECT_EQ(Slot(1), scAlt | VK_BACK);
  L->Put(0, "Ctrl+F3");
  EXPECT_EQ(Slot(0), scCtrl | VK_F3);
  // Inside an update bracket the lookups still read the texts.
  L->BeginUpdate();
  L->Put(1, "Esc");
  EXPECT_EQ(L->GetShortCuts(1), VK_ESCAPE);
  EXPECT_EQ(L->IndexOfShortCut(VK_ESCAPE), 1);
  L->EndUpdate();
  EXPECT_EQ(Slot(1), VK_ESCAPE);
  L->Free();
}

}  // namespace
