// TScreen: the desktop's size and resolution, the font families, the cursors by number, the
// program's forms and which of them (and which control) has the focus.

#include "controls/Screen.h"

#include "controls/Forms.h"

#include <algorithm>

// Answers a program's questions about the desktop from the window system, and keeps the lists and
// pointers that say which form and control are active. Sizes are asked for on each call, while the
// three fonts are read once in the constructor and the font and input-method lists are built on
// first request. AddForm, RemoveForm, SetFocused and ControlRemoved share the form lists and the
// active pointers, and they update these before running the change handlers. A cursor number is
// looked up first among the program's own cursors, then among the standard ones. The single global
// object is made when Screen is first dereferenced, and Destroy clears the pointer to it.
DEFINE_CLASS(TScreen, "Forms") {}

namespace {

// Set by TScreenRef::Get and cleared by Destroy, so null means that no global screen exists at the
// moment.
TScreen* GScreen = nullptr;

// The families a program may name: those the window system maps onto installed ones, and the
// installed families themselves.
const char* const KnownFamilies[] = {"Arial",
                                     "Calibri",
                                     "Cambria",
                                     "Consolas",
                                     "Courier",
                                     "Courier New",
                                     "DejaVu Sans",
                                     "DejaVu Sans Mono",
                                     "DejaVu Serif",
                                     "Fixedsys",
                                     "Georgia",
                                     "Helvetica",
                                     "Liberation Mono",
                                     "Liberation Sans",
                                     "Liberation Serif",
                                     "Lucida Console",
                                     "MS Sans Serif",
                                     "MS Serif",
                                     "MS Shell Dlg",
                                     "MS Shell Dlg 2",
                                     "Microsoft Sans Serif",
                                     "Segoe UI",
                                     "System",
                                     "Tahoma",
                                     "Terminal",
                                     "Times",
                                     "Times New Roman",
                                     "Trebuchet MS",
                                     "Verdana"};

// The standard cursor numbers and the window system's cursors they show.
struct TStandardCursor {
  TCursor Number;
  // The IDC_ values are resource numbers cast to a pointer, not text, so they may be passed to
  // LoadCursor but never read as a string.
  LPCSTR Id;
};

// A null result means the number is not standard, and GetCursors then goes on to its own
// fallbacks. The handles are shared system cursors that must not be destroyed, which is why they
// never enter FCursors.
HCURSOR StandardCursor(Integer ANumber) {
  static const TStandardCursor Table[] = {{crArrow, IDC_ARROW},
                                          {crCross, IDC_CROSS},
                                          {crIBeam, IDC_IBEAM},
                                          {crSizeNESW, IDC_SIZENESW},
                                          {crSizeNS, IDC_SIZENS},
                                          {crSizeNWSE, IDC_SIZENWSE},
                                          {crSizeWE, IDC_SIZEWE},
                                          {crUpArrow, IDC_UPARROW},
                                          {crHourGlass, IDC_WAIT},
                                          {crDrag, IDC_ARROW},
                                          {crNoDrop, IDC_NO},
                                          {crHSplit, IDC_SIZEWE},
                                          {crVSplit, IDC_SIZENS},
                                          {crMultiDrag, IDC_ARROW},
                                          {crSQLWait, IDC_WAIT},
                                          {crNo, IDC_NO},
                                          {crAppStart, IDC_APPSTARTING},
                                          {crHelp, IDC_HELP},
                                          {crHandPoint, IDC_HAND},
                                          {crSizeAll, IDC_SIZEALL},
                                          {crDefault, IDC_ARROW}};
  for (const TStandardCursor& C : Table)
    if (C.Number == ANumber) return LoadCursor(nullptr, C.Id);
  return nullptr;
}

// The system's user-interface fonts, as the desktop reports them.
void TakeSystemFont(TFont* AFont, const LOGFONT& ALogFont, TColor AColor) {
  AFont->SetName(ALogFont.lfFaceName);
  AFont->SetHeight(ALogFont.lfHeight);
  AFont->SetColor(AColor);
}

}  // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  FHintFont = TFont::Create();
  FMenuFont = TFont::Create();
  FIconFont = TFont::Create();
  // Hints use the status font, menus the menu font, icons the icon-title font.
  NONCLIENTMETRICS Metrics{};
  // The system reads the structure's size from this field and refuses the call if it is not set
  // beforehand.
  Metrics.cbSize = sizeof(Metrics);
  // When a query fails, the fonts stay as TFont::Create made them.
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0)) {
    TakeSystemFont(FHintFont, Metrics.lfStatusFont, clInfoText);
    TakeSystemFont(FMenuFont, Metrics.lfMenuFont, clMenuText);
  }
  LOGFONT IconFont{};
  if (SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(IconFont), &IconFont, 0))
    TakeSystemFont(FIconFont, IconFont, clWindowText);
}

void TScreen::Destroy() {
  // Only the global instance clears the pointer, so destroying another TScreen leaves Screen
  // working. After the global one is gone, the next use of Screen makes a new object.
  if (GScreen == this) GScreen = nullptr;
  // The screen owns the handles given to SetCursors and releases them here.
  for (auto& [Number, Handle] : FCursors) DestroyCursor(Handle);
  FCursors.clear();
  FreeAndNil(FHintFont);
  FreeAndNil(FMenuFont);
  FreeAndNil(FIconFont);
  FreeAndNil(FFonts);
  FreeAndNil(FImes);
  inherited::Destroy();
}

// [SECTION] The desktop ---------------------------------------------------------------------------

Integer TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::GetWorkAreaRect() const {
  RECT R{};
  // Without a work area the whole screen is used, so 1920 by 1080 gives (0, 0, 1920, 1080).
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0)) R = Rect(0, 0, GetWidth(), GetHeight());
  return R;
}

// Callers receive the screen's own list, not a copy: they must not free it, and their changes stay
// visible to later callers.
TStrings* TScreen::GetFonts() {
  if (!FFonts) {
    FFonts = TStringList::Create();
    for (const char* F : KnownFamilies) FFonts->Add(F);
    // Sorting is switched on after filling, so the names are put in order once.
    FFonts->SetSorted(true);
  }
  return FFonts;
}

TStrings* TScreen::GetImes() {
  if (!FImes) FImes = TStringList::Create();
  return FImes;
}

// [SECTION] Cursors -------------------------------------------------------------------------------

void TScreen::SetCursor(TCursor AValue) {
  if (FCursor == AValue) return;
  // Stored before any call to the window system, so code that reads GetCursor while handling the
  // message below sees the new value.
  FCursor = AValue;
  if (AValue != crDefault) {
    ::SetCursor(GetCursors(AValue));
    return;
  }
  // Back to each control's own cursor: the window under the mouse sets it again.
  POINT P;
  GetCursorPos(&P);
  // WM_SETCURSOR carries the hit-test code in its low word and the mouse message in its high word.
  // The window is therefore first asked which of its parts lies under the mouse, as the system
  // does on a real move.
  if (HWND W = WindowFromPoint(P))
    SendMessage(W, WM_SETCURSOR, reinterpret_cast<WPARAM>(W),
                MAKELPARAM(static_cast<WORD>(SendMessage(W, WM_NCHITTEST, 0, PointToLParam(P))),
                           WM_MOUSEMOVE));
}

// The program's cursors come first, which lets it replace a standard number. The crNone test must
// precede the arrow fallback, or hiding the cursor would show an arrow.
HCURSOR TScreen::GetCursors(Integer AIndex) const {
  for (const auto& [Number, Handle] : FCursors)
    if (Number == AIndex) return Handle;
  if (HCURSOR Standard = StandardCursor(AIndex)) return Standard;
  // crNone shows no cursor; unknown numbers show the arrow.
  if (AIndex == crNone) return nullptr;
  return LoadCursor(nullptr, IDC_ARROW);
}

void TScreen::SetCursors(Integer AIndex, HCURSOR AHandle) {
  auto It = std::find_if(FCursors.begin(), FCursors.end(),
                         [AIndex](const auto& E) { return E.first == AIndex; });
  if (It != FCursors.end()) {
    // Setting the same handle again must not destroy it, since it stays in use.
    if (It->second != AHandle) DestroyCursor(It->second);
    if (AHandle)
      It->second = AHandle;
    else
      FCursors.erase(It);
  } else if (AHandle) {
    FCursors.emplace_back(AIndex, AHandle);
  }
  // If the changed number is the current override, its new cursor is shown at once; after a
  // removal that is the standard cursor or the arrow.
  if (FCursor == AIndex && FCursor != crDefault) ::SetCursor(GetCursors(AIndex));
}

// [SECTION] Forms ---------------------------------------------------------------------------------

TForm* TScreen::GetForms(Integer AIndex) const {
  // With three forms the indexes 0 to 2 are valid and 3 raises. An index is not a lasting name for
  // a form, because SetFocused reorders the list.
  if (AIndex < 0 || AIndex >= GetFormCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FForms[static_cast<size_t>(AIndex)];
}

TCustomForm* TScreen::GetCustomForms(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCustomFormCount())
    throw EListError::CreateFmt("List index out of bounds (%d)", {AIndex});
  return FCustomForms[static_cast<size_t>(AIndex)];
}

// Null also when the active form is a TCustomForm but not a TForm, in which case
// GetActiveCustomForm still returns it.
TForm* TScreen::GetActiveForm() const { return dynamic_cast<TForm*>(FActiveCustomForm); }

void TScreen::AddForm(TCustomForm* AForm) {
  // Checking this one list is enough, as a form enters FForms only together with its entry here.
  if (std::find(FCustomForms.begin(), FCustomForms.end(), AForm) != FCustomForms.end()) return;
  FCustomForms.push_back(AForm);
  if (auto* F = dynamic_cast<TForm*>(AForm)) FForms.push_back(F);
}

void TScreen::RemoveForm(TCustomForm* AForm) {
  FCustomForms.erase(std::remove(FCustomForms.begin(), FCustomForms.end(), AForm),
                     FCustomForms.end());
  // For a form that is not a TForm the cast gives null, which FForms never holds, so nothing is
  // erased.
  FForms.erase(
      std::remove(FForms.begin(), FForms.end(), static_cast<TForm*>(dynamic_cast<TForm*>(AForm))),
      FForms.end());
  // Worked out before the pointers are cleared and kept for the end, so that both handlers run
  // when no pointer to the leaving form remains.
  bool ControlGone = FActiveControl && (static_cast<TWinControl*>(AForm) == FActiveControl ||
                                        AForm->ContainsControl(FActiveControl));
  if (ControlGone) FActiveControl = nullptr;
  if (FFocusedForm == AForm) FFocusedForm = nullptr;
  if (FActiveCustomForm == AForm) {
    FActiveCustomForm = nullptr;
    FOnActiveFormChange(this);
  }
  if (ControlGone) FOnActiveControlChange(this);
}

void TScreen::SetFocused(TCustomForm* AForm, TWinControl* AControl) {
  // Both differences are taken before the members are overwritten, and the handlers run last, so
  // they see the new form, control and order together.
  bool FormChanged = FActiveCustomForm != AForm;
  bool ControlChanged = FActiveControl != AControl;
  FActiveCustomForm = AForm;
  FActiveControl = AControl;
  // The form with the focus goes to the front of the list (the last active first).
  if (AForm) {
    auto It = std::find(FCustomForms.begin(), FCustomForms.end(), AForm);
    // Rotating moves one entry and keeps the order of the others: with C focused, A, B, C becomes
    // C, A, B.
    if (It != FCustomForms.end() && It != FCustomForms.begin())
      std::rotate(FCustomForms.begin(), It, It + 1);
    if (auto* F = dynamic_cast<TForm*>(AForm)) {
      auto FIt = std::find(FForms.begin(), FForms.end(), F);
      if (FIt != FForms.end() && FIt != FForms.begin()) std::rotate(FForms.begin(), FIt, FIt + 1);
    }
  }
  if (ControlChanged) FOnActiveControlChange(this);
  if (FormChanged) FOnActiveFormChange(this);
}

void TScreen::ControlRemoved(TWinControl* AControl) {
  // The handler runs only if the active control was inside the part removed; the active form stays
  // as it is.
  if (FActiveControl && AControl->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    FOnActiveControlChange(this);
  }
}

// Forms, focus and fonts are kept. The override is reset directly, without SetCursor, so no window
// is sent a message.
void TScreen::ResetState() {
  FOnActiveControlChange = nullptr;
  FOnActiveFormChange = nullptr;
  for (auto& [Number, Handle] : FCursors) DestroyCursor(Handle);
  FCursors.clear();
  FCursor = crDefault;
}

// [SECTION] The global Screen ---------------------------------------------------------------------

TScreen* TScreenRef::Get() const {
  if (!GScreen) GScreen = TScreen::Create(nullptr);
  return GScreen;
}

// Tests the pointer without going through Get, so asking does not create the screen.
TScreenRef::operator bool() const { return GScreen != nullptr; }

// Holds no data of its own. The extern declaration in the header gives this const object external
// linkage, so all source files share it.
const TScreenRef Screen;
