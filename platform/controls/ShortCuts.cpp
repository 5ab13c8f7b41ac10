// Shortcuts: their values, their texts and the standard list.
//
// The texts do not depend on the keyboard layout the desktop has: every program shows and reads
// the same names, so a shortcut stored as text ("Ctrl+X" in an action's SecondaryShortCuts) means
// the same key everywhere. The numeric keypad has names of its own ("Num 0"), so that a text
// always names exactly one key.

#include "controls/ShortCuts.h"

#include <array>
#include <cstdint>
#include <string_view>

DEFINE_CLASS(TShortCutList, "ActnList") {}

namespace {

constexpr TShortCut ModifierBits = scShift | scCtrl | scAlt | scCommand;

// The modifiers in the order their texts are written.
struct TModifierText {
  TShortCut Bit;
  std::string_view Text;
};
constexpr TModifierText Modifiers[] = {
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}, {scCommand, "Cmd+"}};

// The name of every virtual key that has one, indexed by the key.
using TKeyNames = std::array<std::string_view, 256>;

TKeyNames MakeKeyNames() {
  TKeyNames N{};
  N[VK_BACK] = "BkSp";
  N[VK_TAB] = "Tab";
  N[VK_RETURN] = "Enter";
  N[VK_PAUSE] = "Pause";
  N[VK_CAPITAL] = "Caps Lock";
  N[VK_ESCAPE] = "Esc";
  N[VK_SPACE] = "Space";
  N[VK_PRIOR] = "PgUp";
  N[VK_NEXT] = "PgDn";
  N[VK_END] = "End";
  N[VK_HOME] = "Home";
  N[VK_LEFT] = "Left";
  N[VK_UP] = "Up";
  N[VK_RIGHT] = "Right";
  N[VK_DOWN] = "Down";
  N[VK_INSERT] = "Ins";
  N[VK_DELETE] = "Del";
  static constexpr std::string_view Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static constexpr std::string_view Pad[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                             "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
  for (int I = 0; I < 10; ++I) {
    N['0' + I] = Digits[I];
    N[VK_NUMPAD0 + I] = Pad[I];
  }
  static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int I = 0; I < 26; ++I) N['A' + I] = Letters.substr(static_cast<size_t>(I), 1);
  N[VK_MULTIPLY] = "Num *";
  N[VK_ADD] = "Num +";
  N[VK_SUBTRACT] = "Num -";
  N[VK_DECIMAL] = "Num .";
  N[VK_DIVIDE] = "Num /";
  static constexpr std::string_view Functions[] = {
      "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
      "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  for (int I = 0; I < 24; ++I) N[VK_F1 + I] = Functions[I];
  N[VK_NUMLOCK] = "Num Lock";
  N[VK_SCROLL] = "Scroll Lock";
  N[VK_OEM_1] = ";";
  N[VK_OEM_PLUS] = "=";
  N[VK_OEM_COMMA] = ",";
  N[VK_OEM_MINUS] = "-";
  N[VK_OEM_PERIOD] = ".";
  N[VK_OEM_2] = "/";
  N[VK_OEM_3] = "`";
  N[VK_OEM_4] = "[";
  N[VK_OEM_5] = "\\";
  N[VK_OEM_6] = "]";
  N[VK_OEM_7] = "'";
  return N;
}

const TKeyNames& KeyNames() {
  static const TKeyNames Names = MakeKeyNames();
  return Names;
}

bool SameAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'a' && X <= 'z') X = static_cast<char>(X - 'a' + 'A');
    if (Y >= 'a' && Y <= 'z') Y = static_cast<char>(Y - 'a' + 'A');
    if (X != Y) return false;
  }
  return true;
}

std::array<TShortCut, StandardShortCutCount> MakeStandardShortCuts() {
  std::array<TShortCut, StandardShortCutCount> S{};
  size_t N = 0;
  for (TShortCut K = 'A'; K <= 'Z'; ++K) S[N++] = scCtrl | K;
  for (TShortCut K = 'A'; K <= 'Z'; ++K) S[N++] = scCtrl | scAlt | K;
  for (TShortCut Mods : {TShortCut(0), scCtrl, scShift, TShortCut(scShift | scCtrl)})
    for (TShortCut K = VK_F1; K <= VK_F12; ++K) S[N++] = Mods | K;
  for (TShortCut K : {TShortCut(VK_INSERT), TShortCut(VK_DELETE)}) {
    S[N++] = K;
    S[N++] = scShift | K;
    S[N++] = scCtrl | K;
  }
  S[N++] = scAlt | VK_BACK;
  S[N++] = scShift | scAlt | VK_BACK;
  return S;
}

const std::array<TShortCut, StandardShortCutCount>& StandardShortCuts() {
  static const auto Table = MakeStandardShortCuts();
  return Table;
}

}  // namespace

// [SECTION] Shortcut values -----------------------------------------------------------------------

TShortCut ShortCut(Word AKey, TShiftState AShift) {
  if (AKey > 0xFF) return scNone;
  TShortCut Result = AKey;
  if (AShift.Contains(ssShift)) Result |= scShift;
  if (AShift.Contains(ssCtrl)) Result |= scCtrl;
  if (AShift.Contains(ssAlt)) Result |= scAlt;
  if (AShift.Contains(ssCommand)) Result |= scCommand;
  return Result;
}

void ShortCutToKey(TShortCut AShortCut, Word& AKey, TShiftState& AShift) {
  AKey = static_cast<Word>(AShortCut & ~ModifierBits);
  AShift = {};
  if (AShortCut & scShift) AShift.Include(ssShift);
  if (AShortCut & scCtrl) AShift.Include(ssCtrl);
  if (AShortCut & scAlt) AShift.Include(ssAlt);
  if (AShortCut & scCommand) AShift.Include(ssCommand);
}

// [SECTION] Texts -------------------------------------------------------------------------------

String ShortCutToText(TShortCut AShortCut) {
  // Bits between the key byte and the modifiers belong to no key.
  if (AShortCut & 0x0F00) return String();
  std::string_view Name = KeyNames()[AShortCut & 0xFF];
  if (Name.empty()) return String();
  String Result;
  for (const TModifierText& M : Modifiers)
    if (AShortCut & M.Bit) Result += M.Text;
  Result += Name;
  return Result;
}

TShortCut TextToShortCut(const String& AText) {
  std::string_view Rest = AText;
  TShortCut Mods = 0;
  // A key name may itself look like a modifier's start only if it is one of the names; none is,
  // so the modifiers are taken off the front as long as one matches.
  for (bool Found = true; Found;) {
    Found = false;
    for (const TModifierText& M : Modifiers) {
      if (Rest.size() > M.Text.size() && SameAscii(Rest.substr(0, M.Text.size()), M.Text)) {
        if (Mods & M.Bit) return scNone;
        Mods |= M.Bit;
        Rest.remove_prefix(M.Text.size());
        Found = true;
      }
    }
  }
  if (Rest.empty()) return scNone;
  const TKeyNames& Names = KeyNames();
  for (size_t Key = 0; Key < Names.size(); ++Key)
    if (!Names[Key].empty() && SameAscii(Names[Key], Rest))
      return static_cast<TShortCut>(Mods | Key);
  return scNone;
}

// [SECTION] The standard shortcuts ----------------------------------------------------------------

TShortCut GetStandardShortCut(Integer AIndex) {
  if (AIndex < 0 || AIndex >= StandardShortCutCount)
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return StandardShortCuts()[static_cast<size_t>(AIndex)];
}

void GetShortCutValues(TGetStrProc AProc) {
  for (TShortCut S : StandardShortCuts()) AProc(ShortCutToText(S));
}

// [SECTION] TShortCutList -------------------------------------------------------------------------

TShortCut TShortCutList::GetShortCuts(Integer AIndex) const { return TextToShortCut(Get(AIndex)); }

Integer TShortCutList::IndexOfShortCut(TShortCut AShortCut) const {
  if (AShortCut == scNone) return -1;
  for (Integer I = 0; I < GetCount(); ++I)
    if (GetShortCuts(I) == AShortCut) return I;
  return -1;
}

Integer TShortCutList::AddShortCut(TShortCut AShortCut) { return Add(ShortCutToText(AShortCut)); }

void TShortCutList::SyncObjects() {
  FSyncing = true;
  try {
    for (Integer I = 0; I < GetCount(); ++I) {
      auto* Value = reinterpret_cast<TObject*>(static_cast<uintptr_t>(TextToShortCut(Get(I))));
      if (GetObject(I) != Value) PutObject(I, Value);
    }
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
}

void TShortCutList::Changed() {
  // The slots' own updates (PutObject) come back here and are no change of the list.
  if (FSyncing) return;
  if (GetUpdateCount() == 0) SyncObjects();
  inherited::Changed();
}

void TShortCutList::Changing() {
  if (FSyncing) return;
  inherited::Changing();
}
