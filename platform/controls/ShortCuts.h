// Shortcuts: the key combinations that run menu items and actions, their texts ("Shift+Ctrl+F1"),
// the list of shortcut texts that an action's SecondaryShortCuts holds, and the standard shortcuts
// that a property editor offers.
//
// [SECTION] Shortcut values
// [SECTION] Texts
// [SECTION] The standard shortcuts
// [SECTION] TShortCutList
#pragma once

#include "controls/Controls.h"

// [SECTION] Shortcut values -----------------------------------------------------------------------

// A TShortCut is the virtual key in the low byte and the modifiers above it (scCommand, scShift,
// scCtrl and scAlt come with Controls.h). Bits 8 to 11 are never set in a valid shortcut.

// The shortcut of a key with modifiers (ssShift, ssCtrl, ssAlt, ssCommand; the mouse buttons and
// the other members of the shift state are ignored). 0 for a key above 255.
TShortCut ShortCut(Word AKey, TShiftState AShift);
// The reverse: the key (the shortcut without its modifier bits) and the modifiers.
void ShortCutToKey(TShortCut AShortCut, Word& AKey, TShiftState& AShift);

// [SECTION] Texts -------------------------------------------------------------------------------

// The text a menu shows for a shortcut: the modifiers in the order "Shift+", "Ctrl+", "Alt+",
// "Cmd+", then the key's name; "" when the key has no name (so also for 0 and for modifiers alone).
//
// Key names: the letters "A".."Z", the digits "0".."9", "F1".."F24", "BkSp", "Tab", "Enter",
// "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del",
// "Pause", "Caps Lock", "Num Lock", "Scroll Lock", the numeric keypad's "Num 0".."Num 9",
// "Num *", "Num +", "Num -", "Num .", "Num /", and the punctuation keys of the US layout by their
// character: ";" "=" "," "-" "." "/" "`" "[" "\" "]" "'". Every other key (the modifier keys
// themselves, mouse buttons, keys of other layouts) has no name.
String ShortCutToText(TShortCut AShortCut);
// The shortcut a text names, ignoring case: any of the modifiers "Shift+", "Ctrl+", "Alt+" and
// "Cmd+", each at most once and in any order, then a key name of ShortCutToText. 0 for any other
// text (empty, a modifier without a key, an unknown key name, a repeated modifier, spaces around
// the parts). TextToShortCut(ShortCutToText(S)) == S for every shortcut whose text is not empty.
TShortCut TextToShortCut(const String& AText);

// [SECTION] The standard shortcuts ----------------------------------------------------------------

// The 108 shortcuts a shortcut property editor offers after its "(None)" entry, in this order:
// Ctrl+A..Ctrl+Z (26), Ctrl+Alt+A..Ctrl+Alt+Z (26), F1..F12, Ctrl+F1..Ctrl+F12,
// Shift+F1..Shift+F12, Shift+Ctrl+F1..Shift+Ctrl+F12 (48), Ins, Shift+Ins, Ctrl+Ins, Del,
// Shift+Del, Ctrl+Del, Alt+BkSp, Shift+Alt+BkSp (8).
constexpr Integer StandardShortCutCount = 108;
// The standard shortcut at AIndex (0..StandardShortCutCount - 1); raises EListError ("List index
// out of bounds (%d)") for another index.
TShortCut GetStandardShortCut(Integer AIndex);
// Calls AProc with the text of every standard shortcut, in the order above ("(None)" is the
// editor's own first entry and is not passed).
void GetShortCutValues(TGetStrProc AProc);

// [SECTION] TShortCutList -------------------------------------------------------------------------

// A string list of shortcut texts ("Ctrl+Y") with each text's shortcut in its object slot (the
// value as a pointer-sized integer, 0 for a text that is not a shortcut). The slots follow every
// change of the texts, also texts read from a stream; inside an update bracket they follow at its
// end, while ShortCuts and IndexOfShortCut always read the texts themselves.
class TShortCutList : public TStringList {
  DECLARE_CLASS(TShortCutList, TStringList)
 public:
  TShortCutList() = default;

  // The shortcut of the text at AIndex (EStringListError for a bad index, as Get).
  TShortCut GetShortCuts(Integer AIndex) const;
  // The first item whose text names AShortCut; -1 when none does (and always for 0).
  Integer IndexOfShortCut(TShortCut AShortCut) const;
  // Adds the text of a shortcut; returns its index.
  Integer AddShortCut(TShortCut AShortCut);
  // The object slots hold numbers, which a list that owns its objects would free.
  void SetOwnsObjects(bool) = delete;

 protected:
  // TStringList overrides
  void Changed() override;
  void Changing() override;

 private:
  void SyncObjects();
  bool FSyncing = false;
};
