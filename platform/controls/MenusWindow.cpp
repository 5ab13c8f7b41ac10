// Menus and the windows they run on: TMenu's search and dispatch, the main menu as a form's menu
// bar, popup menus on their hidden window, owner drawing, and the hooks that the controls and
// forms units call.
//
// [SECTION] Registration
// [SECTION] The messages of a menu
// [SECTION] TMenu
// [SECTION] TMainMenu
// [SECTION] TPopupMenu and its window
// [SECTION] Owner drawing
// [SECTION] The form's menu bar
// [SECTION] The hooks of the controls and forms units

#include "controls/Application.h"
#include "controls/Menus.h"
#include "controls/Screen.h"
#include "win/FramePainter.h"

#include <algorithm>
#include <functional>

// [SECTION] Registration --------------------------------------------------------------------------

DEFINE_CLASS(TMenu, "Menus") {}

REGISTER_CLASS(TMainMenu, "Menus") {
  B.Property("AutoHotkeys", TypeInfo(TMenuAutoFlag), &TMenu::GetAutoHotkeys, &TMenu::SetAutoHotkeys)
      .Default(maAutomatic);
  B.Property("AutoLineReduction", TypeInfo(TMenuAutoFlag), &TMenu::GetAutoLineReduction,
             &TMenu::SetAutoLineReduction)
      .Default(maAutomatic);
  B.Property("AutoMerge", TypeInfo(Boolean), &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge)
      .Default(0);
  B.Property("BiDiMode", TypeInfo(TBiDiMode), &TMenu::GetBiDiMode, &TMenu::SetBiDiMode)
      .Stored(&TMenu::IsBiDiModeStored);
  B.Property("Images", &TMenu::GetImages, &TMenu::SetImages);
  B.Property("OwnerDraw", TypeInfo(Boolean), &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw).Default(0);
  B.Property("ParentBiDiMode", TypeInfo(Boolean), &TMenu::GetParentBiDiMode,
             &TMenu::SetParentBiDiMode)
      .Default(1);
  B.Property("OnChange", TypeInfo(TMenuChangeEvent), &TMenu::GetOnChange, &TMenu::SetOnChange);
}

REGISTER_CLASS(TPopupMenu, "Menus") {
  B.Property("Alignment", TypeInfo(TPopupAlignment), &TPopupMenu::GetAlignment,
             &TPopupMenu::SetAlignment)
      .Default(paLeft);
  B.Property("AutoHotkeys", TypeInfo(TMenuAutoFlag), &TMenu::GetAutoHotkeys, &TMenu::SetAutoHotkeys)
      .Default(maAutomatic);
  B.Property("AutoLineReduction", TypeInfo(TMenuAutoFlag), &TMenu::GetAutoLineReduction,
             &TMenu::SetAutoLineReduction)
      .Default(maAutomatic);
  B.Property("AutoPopup", TypeInfo(Boolean), &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup)
      .Default(1);
  B.Property("BiDiMode", TypeInfo(TBiDiMode), &TMenu::GetBiDiMode, &TMenu::SetBiDiMode)
      .Stored(&TMenu::IsBiDiModeStored);
  B.Property("HelpContext", TypeInfo(THelpContext), &TPopupMenu::GetHelpContext,
             &TPopupMenu::SetHelpContext)
      .Default(0);
  B.Property("Images", &TMenu::GetImages, &TMenu::SetImages);
  B.Property("OwnerDraw", TypeInfo(Boolean), &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw).Default(0);
  B.Property("ParentBiDiMode", TypeInfo(Boolean), &TMenu::GetParentBiDiMode,
             &TMenu::SetParentBiDiMode)
      .Default(1);
  B.Property("TrackButton", TypeInfo(TTrackButton), &TPopupMenu::GetTrackButton,
             &TPopupMenu::SetTrackButton)
      .Default(tbRightButton);
  B.Property("OnChange", TypeInfo(TMenuChangeEvent), &TMenu::GetOnChange, &TMenu::SetOnChange);
  B.Property("OnPopup", TypeInfo(TNotifyEvent), &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

// [SECTION] The messages of a menu ----------------------------------------------------------------

namespace {

// The part of a hint after "|" (all of it without one): what a status line shows.
String LongHint(const String& AHint) {
  size_t Bar = AHint.find('|');
  return Bar == String::npos ? AHint : AHint.substr(Bar + 1);
}

void SetApplicationHint(const String& AHint) {
  if (Application) Application->SetHint(AHint);
}

// The messages a menu's owner window receives about it, handled for AMenu; true (with the
// result) when the message was the menu's. The menu may be gone when a handler of it returns.
bool MenuMessage(TMenu* AMenu, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
  switch (AMsg) {
    case WM_COMMAND:
      // Menus (0) and accelerators (1) send no control window; controls' notifications do.
      if (ALParam == 0 && HIWORD(AWParam) <= 1 && AMenu->DispatchCommand(LOWORD(AWParam))) {
        AResult = 0;
        return true;
      }
      return false;
    case WM_INITMENUPOPUP:
      if (HIWORD(static_cast<uintptr_t>(ALParam)) == 0 &&
          AMenu->DispatchPopup(reinterpret_cast<HMENU>(AWParam))) {
        AResult = 0;
        return true;
      }
      return false;
    case WM_MENUSELECT:
      // The window's own handling (none by default) follows.
      AMenu->DispatchMenuSelect(LOWORD(AWParam), HIWORD(AWParam), reinterpret_cast<HMENU>(ALParam));
      return false;
    case WM_MEASUREITEM: {
      auto* MIS = reinterpret_cast<MEASUREITEMSTRUCT*>(ALParam);
      if (MIS && MIS->CtlType == ODT_MENU && AMenu->MeasureItemMessage(*MIS)) {
        AResult = TRUE;
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      auto* DIS = reinterpret_cast<DRAWITEMSTRUCT*>(ALParam);
      if (DIS && DIS->CtlType == ODT_MENU && AMenu->DrawItemMessage(*DIS)) {
        AResult = TRUE;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Every level of the tree whose handle exists, built again.
void RebuildTree(TMenuItem* AItem) {
  AItem->RebuildHandle();
  for (Integer I = 0; I < AItem->GetCount(); ++I) RebuildTree(AItem->GetItems(I));
}

}  // namespace

// [SECTION] TMenu ---------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = TMenuItem::Create(nullptr);
  FItems->FMenu = this;
}

TMenu::~TMenu() = default;

void TMenu::Destroy() {
  if (FImageChangeLink) FreeAndNil(FImageChangeLink);
  FImages = nullptr;
  if (FItems) {
    // The items go first (each leaves its level), then the root with its handle.
    TMenuItem* Root = FItems;
    Root->FFreeing = true;
    Root->Free();
    FItems = nullptr;
  }
  inherited::Destroy();
}

void TMenu::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  FItems->GetChildren(AProc, ARoot);
}

void TMenu::SetChildOrder(TComponent* AChild, Integer AOrder) {
  FItems->SetChildOrder(AChild, AOrder);
}

void TMenu::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent && AComponent == static_cast<TComponent*>(FImages))
    SetImages(nullptr);
}

void TMenu::Loaded() {
  inherited::Loaded();
  RebuildTree(FItems);
  MenuChanged(this, nullptr, true);
}

TMenuItem* TMenu::FindItem(UINT_PTR AValue, TFindItemKind AKind) const {
  if (AValue == 0 || !FItems) return nullptr;
  std::function<TMenuItem*(TMenuItem*)> Find = [&](TMenuItem* I) -> TMenuItem* {
    switch (AKind) {
      case fkCommand:
        if (I->FCommand == AValue && I != FItems) return I;
        break;
      case fkHandle:
        if (I->FHandle && reinterpret_cast<UINT_PTR>(I->FHandle) == AValue) return I;
        break;
      case fkShortCut:
        if (I->FShortCut == AValue) return I;
        break;
    }
    for (TMenuItem* C : I->FItems)
      if (TMenuItem* R = Find(C)) return R;
    return nullptr;
  };
  return Find(FItems);
}

bool TMenu::DispatchCommand(Word ACommand) {
  TMenuItem* Item = FindItem(ACommand, fkCommand);
  if (!Item) return false;
  Item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU AMenuHandle) {
  TMenuItem* Item = FindItem(reinterpret_cast<UINT_PTR>(AMenuHandle), fkHandle);
  if (!Item) return false;
  if (!IsDesigning()) {
    // The parent of a sub-menu hears that it opens (a program fills sub-menus here); the items
    // that are about to show bring their actions up to date.
    if (Item != FItems) Item->FOnClick(Item);
    Item->InitiateActions();
  }
  Item->RebuildHandle();
  return true;
}

bool TMenu::IsShortCut(TWMKey& AMessage) {
  if (IsDesigning() || !FItems) return false;
  TShortCut Key = ShortCut(AMessage.CharCode(), KeyDataToShiftState(AMessage.KeyData()));
  if (Key == scNone) return false;
  // The first visible item with the shortcut, looking into visible, enabled sub-menus only.
  std::function<TMenuItem*(TMenuItem*)> Find = [&](TMenuItem* AParent) -> TMenuItem* {
    for (TMenuItem* I : AParent->FItems) {
      if (!I->FVisible) continue;
      if (I->FShortCut == Key) return I;
      if (I->FEnabled && !I->FItems.empty())
        if (TMenuItem* R = Find(I)) return R;
    }
    return nullptr;
  };
  TMenuItem* Item = Find(FItems);
  if (!Item) return false;
  // The action decides first; a disabled (or hidden) item leaves the key to the others.
  Item->InitiateAction();
  if (!Item->FEnabled || !Item->FVisible) return false;
  Item->Click();
  return true;
}

bool TMenu::DispatchMenuSelect(WORD AIDItem, WORD AFlags, HMENU AMenuHandle) {
  if (AFlags == 0xFFFF && !AMenuHandle) {
    // The menu closed.
    SetApplicationHint(String());
    return true;
  }
  TMenuItem* Item = nullptr;
  if (AFlags & MF_POPUP)
    Item = FindItem(reinterpret_cast<UINT_PTR>(GetSubMenu(AMenuHandle, AIDItem)), fkHandle);
  else
    Item = FindItem(AIDItem, fkCommand);
  if (!Item) return false;
  SetApplicationHint(LongHint(Item->FHint));
  return true;
}

HMENU TMenu::GetHandle() { return FItems->GetHandle(); }

bool TMenu::HandleAllocated() const { return FItems && FItems->HandleAllocated(); }

HMENU TMenu::CreateMenuHandle() { return CreatePopupMenu(); }

void TMenu::MenuChanged(TObject* Sender, TMenuItem* ASource, bool ARebuild) {
  FOnChange(Sender, ASource, ARebuild);
}

void TMenu::SetImages(TCustomImageList* AValue) {
  if (FImages == AValue) return;
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink);
    RemoveFreeNotification(FImages);
  }
  FImages = AValue;
  if (FImages) {
    if (!FImageChangeLink) {
      FImageChangeLink = TChangeLink::Create();
      FImageChangeLink->SetOnChange(TNotifyEvent::Bind<&TMenu::ImageListChange>(this));
    }
    FImages->RegisterChanges(FImageChangeLink);
    FImages->FreeNotification(this);
  }
  ImageListChange(this);
}

void TMenu::ImageListChange(TObject*) {
  if (IsLoading() || IsDestroying()) return;
  RebuildTree(FItems);
  MenuChanged(this, nullptr, true);
}

void TMenu::SetOwnerDraw(bool AValue) {
  if (FOwnerDraw == AValue) return;
  FOwnerDraw = AValue;
  ImageListChange(this);
}

TBiDiMode TMenu::GetBiDiMode() const {
  if (FParentBiDiMode)
    if (auto* C = dynamic_cast<TControl*>(GetOwner())) return C->GetBiDiMode();
  return FBiDiMode;
}

void TMenu::SetBiDiMode(TBiDiMode AValue) {
  FBiDiMode = AValue;
  FParentBiDiMode = false;
}

// [SECTION] TMainMenu -----------------------------------------------------------------------------

HMENU TMainMenu::CreateMenuHandle() { return CreateMenu(); }

void TMainMenu::SetWindowHandle(HWND AValue) {
  FWindowHandle = AValue;
  if (!AValue) return;
  HMENU H = GetHandle();
  if (::GetMenu(AValue) != H)
    ::SetMenu(AValue, H);
  else
    DrawMenuBar(AValue);
}

void TMainMenu::MenuChanged(TObject* Sender, TMenuItem* ASource, bool ARebuild) {
  inherited::MenuChanged(Sender, ASource, ARebuild);
  if (!FWindowHandle) return;
  // The bar follows the items while the window is the form's and this is still its Menu; the
  // root's handle is made again when it went with an earlier window.
  auto* Form =
      IsWindow(FWindowHandle) ? dynamic_cast<TCustomForm*>(FindControl(FWindowHandle)) : nullptr;
  if (!Form || Form->GetMenu() != this) {
    FWindowHandle = nullptr;
    return;
  }
  SetWindowHandle(FWindowHandle);
}

// [SECTION] TPopupMenu and its window -------------------------------------------------------------

namespace {

const char* const PopupListClassName = "TPopupList";

LRESULT PopupListWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (auto* Menu = reinterpret_cast<TPopupMenu*>(GetWindowLongPtr(AWnd, GWLP_USERDATA))) {
    LRESULT R = 0;
    if (MenuMessage(Menu, AMsg, AWParam, ALParam, R)) return R;
  }
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}

// The hidden window a popup menu runs on: it owns the menu loop and receives the menu's
// notifications and its command. One per Popup, gone when Popup returns.
class TPopupListWindow {
 public:
  explicit TPopupListWindow(TPopupMenu* AMenu) {
    HINSTANCE Instance = GetModuleHandle(nullptr);
    WNDCLASS Existing;
    if (!GetClassInfo(Instance, PopupListClassName, &Existing)) {
      WNDCLASS C;
      C.lpfnWndProc = &PopupListWndProc;
      C.hInstance = Instance;
      C.lpszClassName = PopupListClassName;
      if (!RegisterClass(&C)) RaiseLastOSError();
    }
    FHandle = CreateWindowEx(WS_EX_TOOLWINDOW, PopupListClassName, "", WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, Instance, nullptr);
    if (!FHandle) RaiseLastOSError();
    SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(AMenu));
    Active().push_back(this);
  }
  ~TPopupListWindow() {
    Active().erase(std::remove(Active().begin(), Active().end(), this), Active().end());
    DestroyWindow(FHandle);
  }
  TPopupListWindow(const TPopupListWindow&) = delete;
  TPopupListWindow& operator=(const TPopupListWindow&) = delete;
  HWND Handle() const { return FHandle; }

  // A menu that goes while its window still exists (an item freed it): the window forgets it.
  static void Forget(TPopupMenu* AMenu) {
    for (TPopupListWindow* W : Active())
      if (GetWindowLongPtr(W->FHandle, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(AMenu))
        SetWindowLongPtr(W->FHandle, GWLP_USERDATA, 0);
  }

 private:
  static std::vector<TPopupListWindow*>& Active() {
    static std::vector<TPopupListWindow*> List;
    return List;
  }
  HWND FHandle = nullptr;
};

}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Destroy() {
  TPopupListWindow::Forget(this);
  inherited::Destroy();
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent && AComponent == FPopupComponent)
    FPopupComponent = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* AValue) {
  if (FPopupComponent == AValue) return;
  FPopupComponent = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TPopupMenu::DoPopup(TObject* Sender) { FOnPopup(Sender); }

void TPopupMenu::Popup(Integer X, Integer Y) {
  FPopupPoint = Point(X, Y);
  DoPopup(this);
  static const UINT Align[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  UINT Flags =
      Align[FAlignment] | (FTrackButton == tbLeftButton ? TPM_LEFTBUTTON : TPM_RIGHTBUTTON);
  HMENU H = GetHandle();
  TPopupListWindow Window(this);
  TrackPopupMenuEx(H, Flags, X, Y, Window.Handle(), nullptr);
  // The chosen item's command was posted as the loop ended: it runs before Popup returns. Nothing
  // of the menu is touched afterwards (the item may have freed it).
  MSG Msg;
  if (PeekMessage(&Msg, Window.Handle(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) DispatchMessage(&Msg);
}

// [SECTION] Owner drawing -------------------------------------------------------------------------

// Owner-drawn entries keep the window system's measures so that they line up with the others: a
// 28-pixel gutter for check marks and images (wider for larger images), the text 6 pixels after
// it, the shortcut column 28 pixels after the widest text of the level, 22 pixels for the
// sub-menu arrow; menu bar entries 7 pixels of room on each side of their text.

namespace {

constexpr int GutterMin = 28;
constexpr int TextPad = 6;
constexpr int ShortCutGap = 28;
constexpr int ArrowWidth = 22;
constexpr int BarItemPad = 7;
constexpr int SeparatorHeight = 7;

// The window system's menu fonts on a memory context, for measuring.
class TMenuFonts {
 public:
  TMenuFonts() {
    NONCLIENTMETRICS NCM;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NCM), &NCM, 0);
    LOGFONT LF = NCM.lfMenuFont;
    FNormal = CreateFontIndirect(&LF);
    LF.lfWeight = FW_BOLD;
    FBold = CreateFontIndirect(&LF);
    FDC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDC, FNormal);
  }
  ~TMenuFonts() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
    DeleteObject(FNormal);
    DeleteObject(FBold);
  }
  TMenuFonts(const TMenuFonts&) = delete;
  TMenuFonts& operator=(const TMenuFonts&) = delete;
  HFONT Font(bool ABold) const { return ABold ? FBold : FNormal; }
  int TextWidth(const String& AText, bool ABold, bool APrefix) {
    if (AText.empty()) return 0;
    SelectObject(FDC, Font(ABold));
    RECT R{0, 0, 0, 0};
    DrawText(FDC, AText.c_str(), static_cast<int>(AText.size()), &R,
             DT_SINGLELINE | DT_CALCRECT | (APrefix ? 0 : DT_NOPREFIX));
    return R.right - R.left;
  }

 private:
  HFONT FNormal = nullptr;
  HFONT FBold = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

// The widest caption and shortcut text of the level an item stands in.
struct TLevelWidths {
  int Label = 0;
  int ShortCut = 0;
};

TLevelWidths MeasureLevel(const TMenuItem* AItem, TMenuFonts& AFonts) {
  TLevelWidths W;
  const TMenuItem* Parent = AItem->GetParent();
  for (Integer I = 0; Parent && I < Parent->GetCount(); ++I) {
    const TMenuItem* S = Parent->GetItems(I);
    if (!S->GetVisible() || S->IsLine()) continue;
    W.Label = std::max(W.Label, AFonts.TextWidth(S->GetCaption(), S->GetDefault(), true));
    if (S->GetShortCut() != scNone)
      W.ShortCut = std::max(
          W.ShortCut, AFonts.TextWidth(ShortCutToText(S->GetShortCut()), S->GetDefault(), false));
  }
  return W;
}

// The images an item shows, nil for none.
TCustomImageList* ItemImages(const TMenuItem* AItem) {
  TMenu* M = AItem->GetParentMenu();
  return M ? M->GetImages() : nullptr;
}

int GutterOf(const TMenuItem* AItem) {
  TCustomImageList* Images = ItemImages(AItem);
  return Images ? std::max(GutterMin, Images->GetWidth() + 8) : GutterMin;
}

COLORREF Mix(COLORREF A, COLORREF B, int APercentOfA) {
  auto C = [&](int X, int Y) { return (X * APercentOfA + Y * (100 - APercentOfA)) / 100; };
  return RGB(C(GetRValue(A), GetRValue(B)), C(GetGValue(A), GetGValue(B)),
             C(GetBValue(A), GetBValue(B)));
}

void FillSolid(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FillRect(ADC, &ARect, B);
  DeleteObject(B);
}

void FrameSolid(HDC ADC, const RECT& ARect, COLORREF AColor) {
  HBRUSH B = CreateSolidBrush(AColor);
  FrameRect(ADC, &ARect, B);
  DeleteObject(B);
}

// The look of an item as the window system's painter draws it, with the item's image in the
// gutter.
void DrawStandardItem(TMenuItem* AItem, TCanvas* ACanvas, const TRect& ARect,
                      TOwnerDrawState AState, bool ATopLevel) {
  HDC DC = ACanvas->GetHandle();
  TMenuFonts Fonts;
  int Saved = SaveDC(DC);
  SelectObject(DC, Fonts.Font(AItem->GetDefault()));
  TMenuItemPaint IP;
  IP.Item = ARect;
  IP.Text = AItem->GetCaption();
  unsigned Look = 0;
  if (AState.Contains(odChecked)) Look |= milChecked;
  if (AItem->GetRadioItem()) Look |= milRadio;
  if (AState.Contains(odGrayed) || AState.Contains(odDisabled)) Look |= milDisabled;
  if (AState.Contains(odDefault)) Look |= milDefault;
  if (AState.Contains(odSelected)) Look |= milSelected;
  TFramePainter* P = GetFramePainter();
  if (ATopLevel) {
    IP.Look = Look & ~milChecked;
    TFrameState FS;
    FS.Active = true;
    P->DrawMenuBarItem(DC, IP, FS);
    RestoreDC(DC, Saved);
    return;
  }
  if (AItem->IsLine()) {
    IP.Look = milSeparator;
    IP.Gutter = GutterOf(AItem);
    P->DrawMenuItem(DC, IP);
    RestoreDC(DC, Saved);
    return;
  }
  TCustomImageList* Images = ItemImages(AItem);
  bool HasImage =
      Images && AItem->GetImageIndex() >= 0 && AItem->GetImageIndex() < Images->GetCount();
  // The image stands for the check mark: a checked item with an image shows it on a tinted square.
  if (HasImage) Look &= ~(milChecked | milRadio);
  for (Integer I = 0; I < AItem->GetCount(); ++I)
    if (AItem->GetItems(I)->GetVisible()) {
      Look |= milSubMenu;
      break;
    }
  TLevelWidths W = MeasureLevel(AItem, Fonts);
  int Gutter = GutterOf(AItem);
  IP.Look = Look;
  IP.Gutter = Gutter;
  IP.TextX = ARect.left + Gutter + TextPad;
  if (AItem->GetShortCut() != scNone) IP.ShortCut = ShortCutToText(AItem->GetShortCut());
  IP.ShortCutX = IP.TextX + W.Label + ShortCutGap;
  P->DrawMenuItem(DC, IP);
  RestoreDC(DC, Saved);
  if (!HasImage) return;
  int CX = ARect.left + Gutter / 2, CY = (ARect.top + ARect.bottom) / 2;
  if (AState.Contains(odChecked)) {
    COLORREF Back =
        AState.Contains(odSelected) ? GetSysColor(COLOR_MENUHILIGHT) : GetSysColor(COLOR_MENU);
    int HalfW = Images->GetWidth() / 2 + 3, HalfH = Images->GetHeight() / 2 + 3;
    RECT Square{CX - HalfW, CY - HalfH, CX + HalfW, CY + HalfH};
    FillSolid(DC, Square, Mix(GetSysColor(COLOR_MENUHILIGHT), Back, 30));
    FrameSolid(DC, Square, Mix(GetSysColor(COLOR_MENUHILIGHT), Back, 70));
  }
  bool Enabled = !(Look & milDisabled);
  Images->Draw(ACanvas, CX - Images->GetWidth() / 2, CY - Images->GetHeight() / 2,
               AItem->GetImageIndex(), Enabled);
}

// A canvas on a context it does not own, for the item's drawing events.
class TBorrowedCanvas {
 public:
  explicit TBorrowedCanvas(HDC ADC) : FCanvas(TCanvas::Create()) {
    FCanvas->SetHandle(ADC);
    if (Screen) FCanvas->SetFont(Screen->GetMenuFont());
  }
  ~TBorrowedCanvas() {
    FCanvas->SetHandle(nullptr);
    FCanvas->Free();
  }
  TBorrowedCanvas(const TBorrowedCanvas&) = delete;
  TBorrowedCanvas& operator=(const TBorrowedCanvas&) = delete;
  TCanvas* Get() const { return FCanvas; }

 private:
  TCanvas* FCanvas;
};

}  // namespace

bool TMenuItem::IsOwnerDraw() const {
  if (FOnDrawItem.Assigned() || FOnAdvancedDrawItem.Assigned() || FOnMeasureItem.Assigned())
    return true;
  TMenu* M = GetParentMenu();
  if (!M) return false;
  if (M->GetOwnerDraw()) return true;
  // Images show in popup entries; menu bar entries and separators keep the window system's look.
  return M->GetImages() && !IsTopLevelOfBar() && !IsLine();
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState AState,
                                 bool ATopLevel) {
  if (FOnAdvancedDrawItem.IsCallable()) {
    FOnAdvancedDrawItem(this, ACanvas, ARect, AState);
    return;
  }
  if (FOnDrawItem.IsCallable()) {
    FOnDrawItem(this, ACanvas, ARect, AState.Contains(odSelected));
    return;
  }
  DrawStandardItem(this, ACanvas, ARect, AState, ATopLevel);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, const TRect& ARect, bool ASelected) {
  TOwnerDrawState S;
  if (ASelected) S.Include(odSelected);
  if (FChecked) S.Include(odChecked);
  if (!FEnabled) S.Include(odGrayed);
  if (FDefault) S.Include(odDefault);
  if (FOnDrawItem.IsCallable())
    FOnDrawItem(this, ACanvas, ARect, ASelected);
  else
    DrawStandardItem(this, ACanvas, ARect, S, IsTopLevelOfBar());
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, Integer& AWidth, Integer& AHeight) {
  FOnMeasureItem(this, ACanvas, AWidth, AHeight);
}

bool TMenu::MeasureItemMessage(MEASUREITEMSTRUCT& AInfo) {
  TMenuItem* Item = FindItem(AInfo.itemID, fkCommand);
  if (!Item) return false;
  TMenuFonts Fonts;
  Integer W = 0;
  Integer H = static_cast<Integer>(AInfo.itemHeight);
  if (Item->IsTopLevelOfBar()) {
    W = Fonts.TextWidth(Item->GetCaption(), Item->GetDefault(), true) + 2 * BarItemPad;
  } else if (Item->IsLine()) {
    H = SeparatorHeight;
  } else {
    // Every entry of a level asks for the level's widest text, so the shortcut column lines up.
    TLevelWidths L = MeasureLevel(Item, Fonts);
    W = TextPad + L.Label + (L.ShortCut ? ShortCutGap + L.ShortCut : 0) + ArrowWidth +
        (GutterOf(Item) - GutterMin);
    if (TCustomImageList* Images = ItemImages(Item))
      H = std::max<Integer>(H, Images->GetHeight() + 6);
  }
  {
    HDC DC = CreateCompatibleDC(nullptr);
    TBorrowedCanvas Canvas(DC);
    try {
      Item->MeasureItem(Canvas.Get(), W, H);
    } catch (...) {
      Canvas.Get()->SetHandle(nullptr);
      DeleteDC(DC);
      throw;
    }
    Canvas.Get()->SetHandle(nullptr);
    DeleteDC(DC);
  }
  AInfo.itemWidth = static_cast<UINT>(std::max<Integer>(W, 0));
  AInfo.itemHeight = static_cast<UINT>(std::max<Integer>(H, 0));
  return true;
}

bool TMenu::DrawItemMessage(const DRAWITEMSTRUCT& AInfo) {
  TMenuItem* Item = FindItem(AInfo.itemID, fkCommand);
  if (!Item) return false;
  TBorrowedCanvas Canvas(AInfo.hDC);
  // The ODS_ flags are the state's bits in the same order.
  TOwnerDrawState State = TOwnerDrawState::FromBits(AInfo.itemState & 0x1FFF);
  Item->AdvancedDrawItem(Canvas.Get(), AInfo.rcItem, State, Item->IsTopLevelOfBar());
  return true;
}

// [SECTION] The form's menu bar -------------------------------------------------------------------

namespace {

// The form's Menu changed or its window was made: the window shows the menu as its bar.
void FormMenuChanged(TCustomForm* AForm) {
  if (!AForm->HandleAllocated()) return;
  HWND W = AForm->GetHandle();
  // A child window has no menu bar.
  if (GetWindowLong(W, GWL_STYLE) & WS_CHILD) return;
  TMainMenu* Menu = AForm->GetMenu();
  if (!Menu) {
    if (::GetMenu(W)) ::SetMenu(W, nullptr);
    return;
  }
  Menu->SetWindowHandle(W);
}

}  // namespace

// [SECTION] The hooks of the controls and forms units ---------------------------------------------

namespace {

struct TRegisterMenuHooks {
  TRegisterMenuHooks() {
    PopupMenuHooks.AsComponent = [](TPopupMenu* AMenu) -> TComponent* { return AMenu; };
    PopupMenuHooks.Popup = [](TPopupMenu* AMenu, TControl* AControl, TPoint AScreenPos) {
      if (!AMenu->GetAutoPopup()) return false;
      AMenu->SetPopupComponent(AControl);
      AMenu->Popup(AScreenPos.x, AScreenPos.y);
      return true;
    };
    PopupMenuHooks.IsShortCut = [](TPopupMenu* AMenu, TWMKey& AMessage) {
      return AMenu->IsShortCut(AMessage);
    };
    FormMenuHooks.AsComponent = [](TMainMenu* AMenu) -> TComponent* { return AMenu; };
    FormMenuHooks.IsShortCut = [](TMainMenu* AMenu, TWMKey& AMessage) {
      return AMenu->IsShortCut(AMessage);
    };
    FormMenuHooks.MenuChanged = &FormMenuChanged;
    FormMenuHooks.MenuMessage = [](TMainMenu* AMenu, TMessage& AMessage) {
      return MenuMessage(AMenu, AMessage.Msg, AMessage.WParam, AMessage.LParam, AMessage.Result);
    };
  }
} RegisterMenuHooks;

}  // namespace
