// Window objects and the window tree: handles, classes, creation and destruction, parents and
// owners, window data and text, properties and enumeration.
//
// [SECTION] Handles and the tree ------------------------------------------------------------------
// [SECTION] Window classes ------------------------------------------------------------------------
// [SECTION] Creation ------------------------------------------------------------------------------
// [SECTION] Destruction ---------------------------------------------------------------------------
// [SECTION] Parents, owners and relations ---------------------------------------------------------
// [SECTION] Window data and text ------------------------------------------------------------------
// [SECTION] Enumeration, search and properties ----------------------------------------------------

#include "win/Win_p.h"

#include <algorithm>
#include <cstring>

// Keeps each window as a heap-allocated TWnd, found by handle through a map with a small cache in
// front and linked into its parent's child list from top to bottom, with a single desktop window
// as the root. CreateWindowEx builds a window and takes it through its creation messages, and
// DestroyWindow takes it down again in two passes. A window procedure may destroy windows while it
// handles a message, so the long operations hold a TWndPin across their sends and read Destroyed
// afterwards. Creation, destruction, a change of parent and ChangeStyle each advance
// GWinGeometryGen.
UInt64 GWinGeometryGen = 1;

namespace {

std::unordered_map<HWND, TWnd*>& Handles() {
  static std::unordered_map<HWND, TWnd*> Map;
  return Map;
}

// A direct-mapped cache in front of the handle map: positioning and painting thousands of
// windows looks each of them up many times. Handles come from a counter in steps of 4, so the
// slots of live windows rarely collide. A slot is cleared when its window goes.
struct THandleCache {
  static constexpr size_t Size = 4096;
  HWND Keys[Size] = {};
  TWnd* Values[Size] = {};
  // Drops the two low bits, which do not vary between handles 4 apart, and keeps the next twelve.
  // The first handle, 0x10014, gives 0x4005 and so slot 5; two handles share a slot when they
  // differ by a multiple of 16384.
  static size_t Slot(HWND AWnd) { return (reinterpret_cast<uintptr_t>(AWnd) >> 2) & (Size - 1); }
};

THandleCache& HandleCache() {
  static THandleCache Cache;
  return Cache;
}

// The list holds pointers, so a TWndClass stays at its address when the vector grows. Windows keep
// raw pointers to their class and depend on this.
std::vector<std::unique_ptr<TWndClass>>& Classes() {
  static std::vector<std::unique_ptr<TWndClass>> List;
  return List;
}

// The counter is advanced before use, so the first handle is 0x10014. Starting above 0xFFFF keeps
// handles apart from 16-bit values.
uintptr_t GNextHandle = 0x10010;

HWND NewHandle() {
  GNextHandle += 4;
  // HWND_BROADCAST and the small constants never come out of the counter.
  if (GNextHandle >= 0xFFFFFFF0u) GNextHandle = 0x10014;
  return reinterpret_cast<HWND>(GNextHandle);
}

void FreeWnd(TWnd* AWnd) {
  // The class count drops here and not when the window is destroyed, so a destroyed window that is
  // still pinned keeps its class from being unregistered.
  if (AWnd->Class) --AWnd->Class->Windows;
  delete AWnd;
}

// Every change of a window's owner goes through here, to keep the owners' counts right.
void SetOwner(TWnd* AWnd, TWnd* AOwner) {
  // DestroyWindow and DestroyTree scan the handle map for owned windows only when OwnedCount is
  // above zero. A write to Owner that skipped the count would leave owned windows behind or hold a
  // pointer to a dead owner.
  if (AWnd->Owner) --AWnd->Owner->OwnedCount;
  AWnd->Owner = AOwner;
  if (AOwner) ++AOwner->OwnedCount;
}

bool SameName(const String& A, const String& B) { return CompareText(A, B) == 0; }

constexpr const char* DesktopClassName = "#32769";

LRESULT DesktopProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
      // The desktop has no picture of its own: every top-level window has its own surface.
      ValidateRect(AWnd, nullptr);
      return 1;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return TRUE;
    // Swallowed here, because the default handling of WM_CLOSE would try to destroy the window.
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  }
}

TWndClass* FindClass(LPCSTR AName) {
  if (!AName) return nullptr;
  // A value below 0x10000 is an atom and not a pointer, so it must be sorted out before anything
  // reads it as a string.
  if (IS_INTRESOURCE(AName)) {
    ATOM A = static_cast<ATOM>(reinterpret_cast<uintptr_t>(AName));
    for (auto& C : Classes())
      if (C->Atom == A) return C.get();
    return nullptr;
  }
  for (auto& C : Classes())
    if (SameName(C->Name, AName)) return C.get();
  return nullptr;
}

TWndClass* DesktopClass() {
  // Built by hand on first use and not through RegisterClassEx, which itself calls DesktopClass
  // and would enter this initializer again.
  static TWndClass* Class = [] {
    auto C = std::make_unique<TWndClass>();
    C->Name = DesktopClassName;
    C->Atom = AtomAdd(DesktopClassName);
    C->Proc = DesktopProc;
    C->Style = CS_DBLCLKS;
    C->System = true;
    TWndClass* P = C.get();
    Classes().push_back(std::move(C));
    return P;
  }();
  return Class;
}

}  // namespace

// [SECTION] Handles and the tree ------------------------------------------------------------------

TWndPin::~TWndPin() {
  // The last pin on a destroyed window frees it. A window that is still alive only loses a pin,
  // and a destroyed one stays readable for as long as some caller further up the stack holds
  // another pin.
  if (!FWnd) return;
  if (--FWnd->Pins == 0 && FWnd->Destroyed) FreeWnd(FWnd);
}

// Looks a handle up without touching the last error, which suits queries such as IsWindow;
// WndFromHandle is the variant that reports a bad handle.
TWnd* WndFind(HWND AWnd) {
  // Empty cache slots have a null key, so a null handle has to be turned away before the cache is
  // consulted.
  if (!AWnd) return nullptr;
  THandleCache& C = HandleCache();
  const size_t S = THandleCache::Slot(AWnd);
  if (C.Keys[S] == AWnd) return C.Values[S];
  auto& M = Handles();
  auto It = M.find(AWnd);
  if (It == M.end()) return nullptr;
  // A found window takes over the slot from whatever handle was there. Failed lookups are not
  // remembered, so a handle that is created later is found at once.
  C.Keys[S] = AWnd;
  C.Values[S] = It->second;
  return It->second;
}

TWnd* WndFromHandle(HWND AWnd) {
  TWnd* W = WndFind(AWnd);
  if (!W) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return W;
}

// The desktop is made on first use and gets no creation messages, so NcCreated is set directly. It
// has no parent and is in no child list, which is why walks up the tree end at it and WndAll has
// to leave it out by its flag.
TWnd* WndDesktop() {
  static TWnd* Desktop = [] {
    auto* W = new TWnd;
    W->Handle = NewHandle();
    W->Class = DesktopClass();
    ++W->Class->Windows;
    W->Proc = DesktopProc;
    W->Desktop = true;
    W->Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    W->Window = W->Client = Drv()->ScreenRect_sys();
    W->NcCreated = true;
    Handles()[W->Handle] = W;
    return W;
  }();
  return Desktop;
}

std::vector<HWND> WndAll() {
  std::vector<HWND> Result;
  for (auto& [H, W] : Handles())
    if (!W->Desktop) Result.push_back(H);
  return Result;
}

// Client rectangles are relative to the parent's client area, so the screen position is the sum up
// to the desktop. A top-level window with its client at (108,130) and a child with its client at
// (10,20) give (118,150). A null window or the desktop gives (0,0).
POINT WndClientOrigin(const TWnd* AWnd) {
  POINT P{0, 0};
  for (const TWnd* W = AWnd; W && !W->Desktop; W = W->Parent) {
    P.x += W->Client.left;
    P.y += W->Client.top;
  }
  return P;
}

POINT WndWindowOrigin(const TWnd* AWnd) {
  if (!AWnd || AWnd->Desktop) return POINT{0, 0};
  // The window's own frame lies in its parent's client area, so the sum starts at the parent and
  // adds Window, not Client. Starting from the window itself would count its border and caption as
  // well.
  POINT P = WndClientOrigin(AWnd->Parent);
  P.x += AWnd->Window.left;
  P.y += AWnd->Window.top;
  return P;
}

RECT WndScreenWindowRect(const TWnd* AWnd) {
  POINT P = WndWindowOrigin(AWnd);
  return RECT{P.x, P.y, P.x + (AWnd->Window.right - AWnd->Window.left),
              P.y + (AWnd->Window.bottom - AWnd->Window.top)};
}

RECT WndScreenClientRect(const TWnd* AWnd) {
  POINT P = WndClientOrigin(AWnd);
  return RECT{P.x, P.y, P.x + AWnd->ClientWidth(), P.y + AWnd->ClientHeight()};
}

TWnd* WndTopLevel(TWnd* AWnd) {
  // Null comes back for the desktop and for a window whose chain of parents does not reach the
  // desktop, such as a destroyed one, whose Parent has been cleared.
  if (!AWnd || AWnd->Desktop) return nullptr;
  while (AWnd->Parent && !AWnd->Parent->Desktop) AWnd = AWnd->Parent;
  return AWnd->Parent ? AWnd : nullptr;
}

bool WndReallyVisible(const TWnd* AWnd) {
  // One hidden ancestor hides the window, whatever its own style says. A chain that ends without
  // meeting the desktop counts as hidden too.
  for (const TWnd* W = AWnd; W; W = W->Parent) {
    if (W->Desktop) return true;
    if (!W->Visible()) return false;
  }
  return false;
}

// A window is not its own descendant, so callers that mean the whole subtree also compare the two
// pointers.
bool WndIsDescendant(const TWnd* AAncestor, const TWnd* AWnd) {
  for (const TWnd* W = AWnd ? AWnd->Parent : nullptr; W; W = W->Parent)
    if (W == AAncestor) return true;
  return false;
}

// Takes the window out of its parent's list but leaves Parent and PaintTree as they are. It must
// therefore run before Parent is changed, or the wrong list and the wrong ancestors would be
// updated.
void WndUnlink(TWnd* AWnd) {
  TWnd* P = AWnd->Parent;
  if (!P) return;
  if (AWnd->Prev)
    AWnd->Prev->Next = AWnd->Next;
  else
    P->FirstChild = AWnd->Next;
  if (AWnd->Next)
    AWnd->Next->Prev = AWnd->Prev;
  else
    P->LastChild = AWnd->Prev;
  AWnd->Next = AWnd->Prev = nullptr;
  --P->ChildCount;
  // PaintScan may point at the leaving window, and a later scan would then continue from a window
  // that is no longer in this list.
  if (P->PaintScan == AWnd) P->PaintScan = nullptr;
  // Every ancestor's PaintTree includes that of its subtree, so the leaving share is taken off all
  // the way up; WndLinkAfter adds it back along the new chain.
  for (TWnd* A = P; A; A = A->Parent) A->PaintTree -= AWnd->PaintTree;
}

// Parent must be set already, the window must be in no list, and AAfter, if given, must be a child
// of the same parent. Null puts the window first, which is the top of the order.
void WndLinkAfter(TWnd* AWnd, TWnd* AAfter) {
  TWnd* P = AWnd->Parent;
  if (!AAfter) {
    AWnd->Prev = nullptr;
    AWnd->Next = P->FirstChild;
    if (P->FirstChild)
      P->FirstChild->Prev = AWnd;
    else
      P->LastChild = AWnd;
    P->FirstChild = AWnd;
  } else {
    AWnd->Prev = AAfter;
    AWnd->Next = AAfter->Next;
    if (AAfter->Next)
      AAfter->Next->Prev = AWnd;
    else
      P->LastChild = AWnd;
    AAfter->Next = AWnd;
  }
  ++P->ChildCount;
  if (AWnd->PaintTree > 0) PaintScanReset(P);
  for (TWnd* A = P; A; A = A->Parent) A->PaintTree += AWnd->PaintTree;
}

void WndLinkTopLevel(TWnd* AWnd, TWnd* AAfter) {
  // Top-level windows without WS_EX_TOPMOST stay below every topmost one; nil means the top of
  // the window's own band.
  TWnd* P = AWnd->Parent;
  if (!P || !P->Desktop) {
    WndLinkAfter(AWnd, AAfter);
    return;
  }
  // The topmost windows sit together at the front of the list, so the scan can stop at the first
  // one without the flag. With T1, T2, N1 in the list, a normal window placed at null goes after
  // T2, and a topmost window placed after N1 is pulled up to follow T2 as well. A topmost window
  // placed at null goes in front of T1. With no topmost windows LastTopmost is null, which is
  // simply the top.
  auto Topmost = [](const TWnd* W) { return (W->ExStyle & WS_EX_TOPMOST) != 0; };
  TWnd* LastTopmost = nullptr;
  for (TWnd* C = P->FirstChild; C && Topmost(C); C = C->Next) LastTopmost = C;
  if (Topmost(AWnd)) {
    if (AAfter && !Topmost(AAfter)) AAfter = LastTopmost;
  } else if (!AAfter || Topmost(AAfter)) {
    AAfter = LastTopmost;
  }
  WndLinkAfter(AWnd, AAfter);
}

LRESULT WndSend(TWnd* AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // After destruction a send does nothing and returns 0, so several sends can follow each other
  // without a test between them. Code that reads the window or gives meaning to the result still
  // has to look at Destroyed.
  if (!AWnd || AWnd->Destroyed) return 0;
  return WinProcSend(AWnd, AMsg, AWParam, ALParam);
}

void WndGeometryChanged() { ++GWinGeometryGen; }

// [SECTION] Window classes ------------------------------------------------------------------------

ATOM RegisterClassEx(const WNDCLASSEX* AClass) {
  if (!AClass || !AClass->lpszClassName || AClass->cbClsExtra < 0 || AClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  String Name = NameOrAtom(AClass->lpszClassName);
  if (Name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Puts the desktop's class into the list before the search for duplicates, so its name is taken
  // even when no window exists yet.
  DesktopClass();
  if (FindClass(Name.c_str())) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto C = std::make_unique<TWndClass>();
  C->Name = Name;
  C->Atom = AtomAdd(Name);
  C->Style = AClass->style;
  C->Proc = AClass->lpfnWndProc;
  C->ClsExtra = AClass->cbClsExtra;
  C->WndExtra = AClass->cbWndExtra;
  C->Instance = AClass->hInstance;
  C->Icon = AClass->hIcon;
  C->IconSm = AClass->hIconSm;
  C->Cursor = AClass->hCursor;
  C->Background = AClass->hbrBackground;
  // Only a menu named by a string is kept. For a resource number MenuName stays empty, and
  // GetClassInfoEx then reports null.
  if (AClass->lpszMenuName && !IS_INTRESOURCE(AClass->lpszMenuName))
    C->MenuName = AClass->lpszMenuName;
  C->Extra.assign(static_cast<size_t>(C->ClsExtra), 0);
  ATOM Atom = C->Atom;
  Classes().push_back(std::move(C));
  return Atom;
}

ATOM RegisterClass(const WNDCLASS* AClass) {
  if (!AClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX Ex;
  Ex.style = AClass->style;
  Ex.lpfnWndProc = AClass->lpfnWndProc;
  Ex.cbClsExtra = AClass->cbClsExtra;
  Ex.cbWndExtra = AClass->cbWndExtra;
  Ex.hInstance = AClass->hInstance;
  Ex.hIcon = AClass->hIcon;
  Ex.hCursor = AClass->hCursor;
  Ex.hbrBackground = AClass->hbrBackground;
  Ex.lpszMenuName = AClass->lpszMenuName;
  Ex.lpszClassName = AClass->lpszClassName;
  return RegisterClassEx(&Ex);
}

ATOM WndRegisterSystemClass(const WNDCLASS& AClass) {
  // Calling this again for a system class returns the atom it already has. When the name belongs
  // to a class that is not a system class the result is 0 and that class is left alone.
  if (TWndClass* C = FindClass(AClass.lpszClassName)) return C->System ? C->Atom : 0;
  ATOM A = RegisterClass(&AClass);
  if (TWndClass* C = A ? FindClass(AClass.lpszClassName) : nullptr) C->System = true;
  return A;
}

BOOL UnregisterClass(LPCSTR AClassName, HINSTANCE /*AInstance*/) {
  TWndClass* C = FindClass(AClassName);
  if (!C || C->System) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows hold raw pointers to their class, so the class may go only after the last of them has
  // been freed.
  if (C->Windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& L = Classes();
  L.erase(std::remove_if(L.begin(), L.end(), [C](const auto& P) { return P.get() == C; }), L.end());
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE /*AInstance*/, LPCSTR AClassName, WNDCLASSEX* AClass) {
  TWndClass* C = FindClass(AClassName);
  if (!C || !AClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  AClass->style = C->Style;
  AClass->lpfnWndProc = C->Proc;
  AClass->cbClsExtra = C->ClsExtra;
  AClass->cbWndExtra = C->WndExtra;
  AClass->hInstance = C->Instance;
  AClass->hIcon = C->Icon;
  AClass->hIconSm = C->IconSm;
  AClass->hCursor = C->Cursor;
  AClass->hbrBackground = C->Background;
  // The two strings are lent out and not copied: they point into the class and hold only while it
  // stays registered.
  AClass->lpszMenuName = C->MenuName.empty() ? nullptr : C->MenuName.c_str();
  AClass->lpszClassName = C->Name.c_str();
  return C->Atom;
}

BOOL GetClassInfo(HINSTANCE AInstance, LPCSTR AClassName, WNDCLASS* AClass) {
  WNDCLASSEX Ex;
  BOOL R = GetClassInfoEx(AInstance, AClassName, &Ex);
  // With a null AClass the call still tells whether the class exists, since the lookup was made
  // into the local structure.
  if (!R || !AClass) return R;
  AClass->style = Ex.style;
  AClass->lpfnWndProc = Ex.lpfnWndProc;
  AClass->cbClsExtra = Ex.cbClsExtra;
  AClass->cbWndExtra = Ex.cbWndExtra;
  AClass->hInstance = Ex.hInstance;
  AClass->hIcon = Ex.hIcon;
  AClass->hCursor = Ex.hCursor;
  AClass->hbrBackground = Ex.hbrBackground;
  AClass->lpszMenuName = Ex.lpszMenuName;
  AClass->lpszClassName = Ex.lpszClassName;
  return R;
}

int GetClassName(HWND AWnd, LPSTR ABuffer, int AMaxCount) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !ABuffer || AMaxCount <= 0) return 0;
  // AMaxCount includes the closing zero. A buffer of 5 for the class "#32769" receives "#327" and
  // the result is 4.
  int N = std::min<int>(static_cast<int>(W->Class->Name.size()), AMaxCount - 1);
  std::memcpy(ABuffer, W->Class->Name.data(), static_cast<size_t>(N));
  ABuffer[N] = 0;
  return N;
}

ULONG_PTR GetClassLongPtr(HWND AWnd, int AIndex) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  TWndClass* C = W->Class;
  if (AIndex >= 0) {
    // A non-negative index is a byte offset into the class's extra bytes, and the whole value must
    // fit. With 16 extra bytes and 8-byte values, offset 8 is the last one accepted. The offset
    // need not be aligned, hence the copy with memcpy.
    if (AIndex + static_cast<int>(sizeof(LONG_PTR)) > C->ClsExtra) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR V;
    std::memcpy(&V, C->Extra.data() + AIndex, sizeof(V));
    return static_cast<ULONG_PTR>(V);
  }
  switch (AIndex) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(C->Background);
    case GCLP_HCURSOR:
      return reinterpret_cast<ULONG_PTR>(C->Cursor);
    case GCLP_HICON:
      return reinterpret_cast<ULONG_PTR>(C->Icon);
    case GCLP_HICONSM:
      return reinterpret_cast<ULONG_PTR>(C->IconSm);
    case GCLP_HMODULE:
      return reinterpret_cast<ULONG_PTR>(C->Instance);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(C->WndExtra);
    case GCL_CBCLSEXTRA:
      return static_cast<ULONG_PTR>(C->ClsExtra);
    case GCLP_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(C->Proc);
    case GCL_STYLE:
      return C->Style;
    case GCW_ATOM:
      return C->Atom;
    case GCLP_MENUNAME:
      return reinterpret_cast<ULONG_PTR>(C->MenuName.c_str());
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

ULONG_PTR SetClassLongPtr(HWND AWnd, int AIndex, LONG_PTR AValue) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  TWndClass* C = W->Class;
  // Reading the old value first also sets the last error for a bad offset, so the range test below
  // can just return 0.
  ULONG_PTR Old = GetClassLongPtr(AWnd, AIndex);
  if (AIndex >= 0) {
    if (AIndex + static_cast<int>(sizeof(LONG_PTR)) > C->ClsExtra) return 0;
    std::memcpy(C->Extra.data() + AIndex, &AValue, sizeof(AValue));
    return Old;
  }
  switch (AIndex) {
    case GCLP_HBRBACKGROUND:
      C->Background = reinterpret_cast<HBRUSH>(AValue);
      break;
    case GCLP_HCURSOR:
      C->Cursor = reinterpret_cast<HCURSOR>(AValue);
      break;
    case GCLP_HICON:
      C->Icon = reinterpret_cast<HICON>(AValue);
      break;
    case GCLP_HICONSM:
      C->IconSm = reinterpret_cast<HICON>(AValue);
      break;
    case GCLP_WNDPROC:
      // Affects only windows created from now on: each window took its own copy of the procedure
      // when it was made.
      C->Proc = reinterpret_cast<WNDPROC>(AValue);
      break;
    case GCL_STYLE:
      C->Style = static_cast<UINT>(AValue);
      break;
    case GCLP_HMODULE:
      C->Instance = reinterpret_cast<HINSTANCE>(AValue);
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return Old;
}

// [SECTION] Creation ------------------------------------------------------------------------------

namespace {

// Sends WM_PARENTNOTIFY up the chain of parents, each receiving it until a window that asks
// for none (WS_EX_NOPARENTNOTIFY) stops the walk.
void NotifyParents(TWnd* AChild, WORD AEvent, LPARAM ALParam) {
  // The event and the child's id stay those of the window where the walk began, also for ancestors
  // further up. The caller must hold a pin on that window, because its id is read again for each
  // ancestor.
  TWnd* C = AChild;
  while (C && C->IsChild() && !(C->ExStyle & WS_EX_NOPARENTNOTIFY) && C->Parent &&
         !C->Parent->Desktop) {
    TWnd* P = C->Parent;
    TWndPin Pin(P);
    WndSend(P, WM_PARENTNOTIFY, MAKEWPARAM(AEvent, static_cast<WORD>(AChild->Id)), ALParam);
    if (P->Destroyed) break;
    C = P;
  }
}

void DestroyTree(TWnd* AWnd);

}  // namespace

HWND CreateWindowEx(DWORD AExStyle, LPCSTR AClassName, LPCSTR AWindowName, DWORD AStyle, int AX,
                    int AY, int AWidth, int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance,
                    LPVOID AParam) {
  // Fetched before the class lookup because it creates the root that a parentless window is linked
  // to, and registers the desktop's class.
  TWnd* Desktop = WndDesktop();
  TWndClass* C = FindClass(AClassName);
  if (!C) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  TWnd* Parent = nullptr;
  TWnd* Owner = nullptr;
  // HWND_MESSAGE is a marker and not a window, so it is not looked up. Such a window still hangs
  // under the desktop, but no driver surface is created for it.
  bool MessageOnly = AParent == HWND_MESSAGE;
  if (AParent && !MessageOnly) {
    Parent = WndFromHandle(AParent);
    if (!Parent) return nullptr;
  }
  if (AStyle & WS_CHILD) {
    if (!Parent || Parent->Desktop) {
      if (!Parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
    }
  } else {
    // A top-level window's "parent" is its owner: the top-level window of the one named.
    if (Parent && !Parent->Desktop) Owner = WndTopLevel(Parent) ? WndTopLevel(Parent) : Parent;
    Parent = Desktop;
  }
  if (!Parent) Parent = Desktop;

  // Overlapped windows always have a caption and border; top-level windows always clip their
  // siblings.
  if (!(AStyle & (WS_CHILD | WS_POPUP))) AStyle |= WS_CAPTION;
  if (Parent->Desktop) AStyle |= WS_CLIPSIBLINGS;
  if ((AStyle & (WS_DLGFRAME | WS_THICKFRAME)) || (AExStyle & WS_EX_DLGMODALFRAME))
    AExStyle |= WS_EX_WINDOWEDGE;
  else
    AExStyle &= ~WS_EX_WINDOWEDGE;

  // Default places: a cascade for overlapped windows, the origin for the others.
  if (AX == CW_USEDEFAULT) {
    // The cascade steps by 26 and starts over after ten windows: 26, 52, up to 260, then 26 again.
    // A default x also replaces the y that was passed.
    if (Parent->Desktop && !(AStyle & WS_POPUP)) {
      static int Cascade = 0;
      AX = AY = 26 * (1 + (Cascade++ % 10));
    } else {
      AX = AY = 0;
    }
  }
  if (AWidth == CW_USEDEFAULT) {
    if (Parent->Desktop && !(AStyle & WS_POPUP)) {
      // A default width replaces the height as well, with three quarters of the work area each
      // way: a work area of 1920 by 1040 gives 1440 by 780.
      RECT S = Drv()->WorkArea_sys();
      AWidth = (S.right - S.left) * 3 / 4;
      AHeight = (S.bottom - S.top) * 3 / 4;
    } else {
      AWidth = AHeight = 0;
    }
  }
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;

  auto* W = new TWnd;
  W->Handle = NewHandle();
  W->Class = C;
  ++C->Windows;
  W->Proc = C->Proc;
  // The visible, maximized and minimized bits are held back and applied through ShowWindow at the
  // end. During the creation messages the window is therefore hidden and in its normal state,
  // whatever style was asked for.
  bool WantVisible = (AStyle & WS_VISIBLE) != 0;
  DWORD WantState = AStyle & (WS_MAXIMIZE | WS_MINIMIZE);
  W->Style = AStyle & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  W->ExStyle = AExStyle;
  W->Id = reinterpret_cast<LONG_PTR>(AMenu);
  W->Instance = AInstance;
  W->Extra.assign(static_cast<size_t>(C->WndExtra), 0);
  W->Parent = Parent;
  SetOwner(W, Owner);
  W->Window = RECT{AX, AY, AX + AWidth, AY + AHeight};
  // Until WM_NCCALCSIZE has been answered, the client area is taken to be the whole window.
  W->Client = W->Window;
  W->NormalRect = W->Window;
  // The handle has to work before the first message goes out, since the window procedure receives
  // it and may call any function with it.
  Handles()[W->Handle] = W;
  if (Parent->Desktop)
    WndLinkTopLevel(W, nullptr);
  else
    WndLinkAfter(W, nullptr);
  if (Parent->Desktop) {
    W->Surface = std::make_unique<TSurface>();
    W->Surface->Resize(AWidth, AHeight);
    if (!MessageOnly) Drv()->CreateSurface_sys(W->Handle);
  }
  WndGeometryChanged();
  HWND H = W->Handle;
  // From here on each send may destroy the window. The pin keeps the memory readable for the
  // Destroyed tests and frees it on return if the window is gone.
  TWndPin Pin(W);

  CREATESTRUCT CS;
  CS.lpCreateParams = AParam;
  CS.hInstance = AInstance;
  CS.hMenu = AMenu;
  // Reports what the caller thinks of as the parent: the owner for a top-level window, or null if
  // it has none, and never the desktop.
  CS.hwndParent = Parent->Desktop ? (Owner ? Owner->Handle : nullptr) : Parent->Handle;
  CS.cx = AWidth;
  CS.cy = AHeight;
  CS.x = AX;
  CS.y = AY;
  CS.style = static_cast<LONG>(AStyle);
  CS.lpszName = AWindowName;
  CS.lpszClass = AClassName;
  CS.dwExStyle = AExStyle;

  // Rule: resizable and overlapped windows learn their size limits first.
  if ((W->Style & WS_THICKFRAME) || !(W->Style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO MMI;
    RECT Work = Drv()->WorkArea_sys();
    MMI.ptMaxSize = POINT{Work.right - Work.left, Work.bottom - Work.top};
    MMI.ptMaxPosition = POINT{Work.left, Work.top};
    MMI.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    MMI.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    WndSend(W, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MMI));
    if (W->Destroyed) return nullptr;
    // The lower bound is the smaller of the minimum and the requested size, so a small window is
    // not enlarged and only the maximum takes effect. With limits 120 and 800, a width of 50 stays
    // 50 and a width of 1000 becomes 800.
    int CW = std::clamp<int>(AWidth, std::min(MMI.ptMinTrackSize.x, AWidth), MMI.ptMaxTrackSize.x);
    int CH =
        std::clamp<int>(AHeight, std::min(MMI.ptMinTrackSize.y, AHeight), MMI.ptMaxTrackSize.y);
    W->Window.right = W->Window.left + CW;
    W->Window.bottom = W->Window.top + CH;
    W->Client = W->NormalRect = W->Window;
    if (W->Surface) W->Surface->Resize(CW, CH);
  }

  // Rule: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE in this order; a failure of either creation
  // message destroys the window and CreateWindowEx returns nil.
  if (!WndSend(W, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&CS))) {
    // This early the window is taken down by DestroyTree alone: it gets WM_NCDESTROY but no
    // WM_DESTROY, and its parents are not told. A failed WM_CREATE below goes through the whole of
    // DestroyWindow instead.
    if (!W->Destroyed) DestroyTree(W);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (W->Destroyed) return nullptr;
  W->NcCreated = true;
  RECT R = W->Window;
  // With FALSE as its first parameter the message carries a single rectangle: the window's goes in
  // and the client area comes out, both in the parent's coordinates. The procedure may shrink it
  // past zero, so the far edges are held at the near ones.
  WndSend(W, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&R));
  if (W->Destroyed) return nullptr;
  W->Client = RECT{R.left, R.top, std::max(R.left, R.right), std::max(R.top, R.bottom)};
  WndGeometryChanged();
  if (WndSend(W, WM_CREATE, 0, reinterpret_cast<LPARAM>(&CS)) == -1) {
    if (!W->Destroyed) DestroyWindow(H);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (W->Destroyed) return nullptr;
  WndSend(W, WM_SIZE, SIZE_RESTORED,
          MAKELPARAM(static_cast<WORD>(W->ClientWidth()), static_cast<WORD>(W->ClientHeight())));
  WndSend(W, WM_MOVE, 0,
          MAKELPARAM(static_cast<WORD>(W->Client.left), static_cast<WORD>(W->Client.top)));
  if (W->Destroyed) return nullptr;
  if (W->IsChild()) NotifyParents(W, WM_CREATE, reinterpret_cast<LPARAM>(H));
  if (W->Destroyed) return nullptr;
  if (WantVisible) {
    int Cmd = SW_SHOW;
    // When both states are asked for, minimized wins because it is tested last.
    if (WantState & WS_MAXIMIZE) Cmd = SW_SHOWMAXIMIZED;
    if (WantState & WS_MINIMIZE) Cmd = SW_SHOWMINIMIZED;
    ShowWindow(H, Cmd);
  }
  if (W->Destroyed) return nullptr;
  return H;
}

// [SECTION] Destruction ---------------------------------------------------------------------------

namespace {

// WM_DESTROY goes to the window first, then to each child as it is destroyed.
void SendDestroy(TWnd* AWnd) {
  TWndPin Pin(AWnd);
  AWnd->Destroying = true;
  // The capture is released while the window still exists, also when a window below it holds it,
  // so that the loss can still be reported through messages.
  if (GWinCapture && (GWinCapture == AWnd || WndIsDescendant(AWnd, GWinCapture))) ReleaseCapture();
  CaretWindowGone(AWnd);
  ClipboardWindowGone(AWnd);
  WndSend(AWnd, WM_DESTROY, 0, 0);
  std::vector<TWnd*> Kids;
  for (TWnd* C = AWnd->FirstChild; C; C = C->Next) Kids.push_back(C);
  for (TWnd* C : Kids) {
    TWndPin KidPin(C);
    if (!C->Destroyed && C->Parent == AWnd) SendDestroy(C);
  }
}

// Frees the tree bottom-up: every child gets WM_NCDESTROY before its parent.
void DestroyTree(TWnd* AWnd) {
  TWndPin Pin(AWnd);
  AWnd->Destroying = true;
  // Each turn takes whatever child is first now, and DestroyTree unlinks that child, so the loop
  // moves on. It also picks up children that were added while messages were being handled.
  while (TWnd* C = AWnd->FirstChild) {
    if (C->Destroyed) {
      WndUnlink(C);
      continue;
    }
    DestroyTree(C);
  }
  if (AWnd->Destroyed) return;
  // The last message the window gets, sent while its handle, parent and data still work. From the
  // moment Destroyed is set below, WndSend drops everything.
  WndSend(AWnd, WM_NCDESTROY, 0, 0);
  // Rule: the window's menu is destroyed with it.
  MenuWindowGone(AWnd);
  // Everything that refers to the window lets go before its handle dies.
  InputWindowGone(AWnd);
  FocusWindowGone(AWnd, true);
  if (GWinFocus == AWnd) GWinFocus = nullptr;
  if (GWinActive == AWnd) GWinActive = nullptr;
  TimerRemoveWindow(AWnd->Handle);
  MsgRemoveWindow(AWnd->Handle);
  DceWindowGone(AWnd);
  PaintWindowGone(AWnd);
  if (AWnd->Surface) Drv()->DestroySurface_sys(AWnd->Handle);
  // Windows that this one still owns go on living without an owner, since their pointer would
  // otherwise outlast it. SetOwner changes only the windows and not the map, so the loop over the
  // map stays valid.
  if (AWnd->OwnedCount > 0)
    for (auto& [H, Other] : Handles())
      if (Other->Owner == AWnd) SetOwner(Other, nullptr);
  // The window leaves the list its owner's count stands for.
  if (AWnd->Owner) --AWnd->Owner->OwnedCount;
  AWnd->Update.Clear();
  AWnd->Counted = false;
  // Unlinking subtracts PaintTree from all ancestors, so both it and Parent must be intact until
  // then; only afterwards are they cleared.
  WndUnlink(AWnd);
  AWnd->PaintTree = 0;
  Handles().erase(AWnd->Handle);
  THandleCache& C = HandleCache();
  // The slot may by now belong to another handle with the same slot number, and that entry must
  // stay. If this window's own key were left in, WndFind would keep returning a pointer to freed
  // memory.
  if (C.Keys[THandleCache::Slot(AWnd->Handle)] == AWnd->Handle)
    C.Keys[THandleCache::Slot(AWnd->Handle)] = nullptr;
  // Nothing is deleted here. The memory goes when the last pin is released: the one at the top of
  // this function, or an outer one if a caller still looks at the window.
  AWnd->Destroyed = true;
  AWnd->Parent = nullptr;
  WndGeometryChanged();
}

}  // namespace

BOOL DestroyWindow(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  if (W->Desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A window procedure may call DestroyWindow again while the window is on its way out; the second
  // call reports success and leaves the work to the first.
  if (W->Destroying) return TRUE;
  TWndPin Pin(W);
  W->Destroying = true;

  // Rule: the parent chain hears of the destruction first (WM_PARENTNOTIFY).
  if (W->IsChild() && W->NcCreated) NotifyParents(W, WM_DESTROY, reinterpret_cast<LPARAM>(AWnd));
  if (W->Destroyed) return TRUE;

  // Rule: a visible window is hidden first; activation and focus leave it.
  if (W->Visible()) {
    // A child is hidden through WinPosShow, a top-level window through WinPosSet with flags that
    // keep its place, size, order and the activation as they are.
    if (W->IsChild())
      WinPosShow(W, SW_HIDE);
    else
      WinPosSet(W, nullptr, 0, 0, 0, 0,
                SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (W->Destroyed) return TRUE;
  FocusWindowGone(W, true);

  // Rule: owned windows go before their owner.
  std::vector<HWND> Owned;
  // The handles are collected first, because destroying a window erases it from the map being
  // walked.
  if (W->OwnedCount > 0)
    for (auto& [H, Other] : Handles())
      if (Other->Owner == W && !Other->Destroying) Owned.push_back(H);
  // Destroying one owned window can take others in the list with it, so each handle is looked up
  // again before use.
  for (HWND H : Owned)
    if (WndFind(H)) DestroyWindow(H);
  if (W->Destroyed) return TRUE;

  // The first pass goes down the tree while it is still whole, the second comes back up. For a
  // parent P with a child C the order is WM_DESTROY to P, WM_DESTROY to C, WM_NCDESTROY to C,
  // WM_NCDESTROY to P. A procedure can thus still reach its children in WM_DESTROY but not in
  // WM_NCDESTROY.
  SendDestroy(W);
  if (!W->Destroyed) DestroyTree(W);
  return TRUE;
}

BOOL IsWindow(HWND AWnd) { return WndFind(AWnd) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND AWnd) {
  TWnd* W = WndFind(AWnd);
  return W && WndReallyVisible(W) ? TRUE : FALSE;
}

// Looks only at the window's own style; a disabled parent does not count.
BOOL IsWindowEnabled(HWND AWnd) {
  TWnd* W = WndFind(AWnd);
  return W && W->Enabled() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND AWnd, BOOL AEnable) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  // The result is the earlier state turned round: TRUE means the window was disabled before.
  // Setting the state it already has sends no messages.
  BOOL WasDisabled = W->Enabled() ? FALSE : TRUE;
  TWndPin Pin(W);
  if (AEnable && !W->Enabled()) {
    W->Style &= ~WS_DISABLED;
    WndSend(W, WM_ENABLE, TRUE, 0);
  } else if (!AEnable && W->Enabled()) {
    // Rule: a window being disabled cancels its modes first and cannot keep the focus.
    WndSend(W, WM_CANCELMODE, 0, 0);
    if (W->Destroyed) return WasDisabled;
    W->Style |= WS_DISABLED;
    // Also covers focus on a window further down, which could otherwise keep receiving keys inside
    // a disabled parent. The style is already changed here, so handlers called by SetFocus see the
    // window as disabled.
    if (GWinFocus && (GWinFocus == W || WndIsDescendant(W, GWinFocus))) SetFocus(nullptr);
    WndSend(W, WM_ENABLE, FALSE, 0);
  }
  return WasDisabled;
}

BOOL IsChild(HWND AParent, HWND AWnd) {
  TWnd* P = WndFind(AParent);
  TWnd* W = WndFind(AWnd);
  if (!P || !W) return FALSE;
  // Only the chain of WS_CHILD windows counts, as in Win32.
  for (TWnd* X = W; X && X->IsChild(); X = X->Parent)
    if (X->Parent == P) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND AWnd) {
  TWnd* W = WndFind(AWnd);
  return W && (W->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND AWnd) {
  TWnd* W = WndFind(AWnd);
  return W && (W->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// [SECTION] Parents, owners and relations ---------------------------------------------------------

HWND GetDesktopWindow() { return WndDesktop()->Handle; }

HWND GetParent(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  // The desktop is not reported as a parent; GetAncestor with GA_PARENT does return it. A popup
  // answers with its owner, and an overlapped window with null even if it has an owner.
  if (W->IsChild()) return W->Parent && !W->Parent->Desktop ? W->Parent->Handle : nullptr;
  if (W->Style & WS_POPUP) return W->Owner ? W->Owner->Handle : nullptr;
  return nullptr;
}

HWND SetParent(HWND AChild, HWND ANewParent) {
  TWnd* W = WndFromHandle(AChild);
  if (!W) return nullptr;
  // Null and HWND_MESSAGE both stand for the desktop.
  TWnd* NewParent =
      ANewParent && ANewParent != HWND_MESSAGE ? WndFromHandle(ANewParent) : WndDesktop();
  if (!NewParent) return nullptr;
  // A window placed under itself or under one of its own descendants would close the tree into a
  // loop, and every walk up the parents would then run forever.
  if (W->Desktop || NewParent == W || WndIsDescendant(W, NewParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  TWnd* Old = W->Parent;
  HWND OldHandle = Old ? Old->Handle : nullptr;
  if (Old == NewParent) return OldHandle;
  TWndPin Pin(W);
  TWndPin NewPin(NewParent);

  // Rule: the window is hidden while it moves to the new parent and shown again at the top of
  // its new siblings; its coordinates keep their values in the new parent's client area.
  bool WasVisible = W->Visible();
  if (WasVisible)
    WinPosSet(W, nullptr, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (W->Destroyed) return OldHandle;
  if (GWinFocus && (GWinFocus == W || WndIsDescendant(W, GWinFocus)) && NewParent->Desktop &&
      WndTopLevel(W) != GWinActive) {
    // The focus stays with the window; activation is the caller's business.
  }
  // Must come before the new Parent is stored, because unlinking works on the list and the paint
  // counts of the old one.
  WndUnlink(W);
  bool WasTop = Old && Old->Desktop;
  W->Parent = NewParent;
  if (NewParent->Desktop)
    WndLinkTopLevel(W, nullptr);
  else
    WndLinkAfter(W, nullptr);
  // Surfaces belong to windows directly under the desktop, so one is made when the window arrives
  // there and dropped when it leaves. Leaving also ends the ownership, which is kept for top-level
  // windows.
  if (NewParent->Desktop && !W->Surface) {
    W->Surface = std::make_unique<TSurface>();
    W->Surface->Resize(W->Window.right - W->Window.left, W->Window.bottom - W->Window.top);
    Drv()->CreateSurface_sys(W->Handle);
  } else if (!NewParent->Desktop && W->Surface) {
    if (WasTop) Drv()->DestroySurface_sys(W->Handle);
    W->Surface.reset();
    SetOwner(W, nullptr);
  }
  WndGeometryChanged();
  DceWindowGone(W);
  if (WasVisible)
    WinPosSet(W, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  return OldHandle;
}

HWND GetAncestor(HWND AWnd, UINT AFlags) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  if (W->Desktop) return nullptr;
  switch (AFlags) {
    case GA_PARENT:
      return W->Parent ? W->Parent->Handle : nullptr;
    case GA_ROOT: {
      TWnd* T = WndTopLevel(W);
      return T ? T->Handle : W->Handle;
    }
    // Goes on from the top-level window through the owners. For a button in a dialog owned by a
    // main window, GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
    case GA_ROOTOWNER: {
      TWnd* T = WndTopLevel(W);
      if (!T) return W->Handle;
      while (T->Owner) T = T->Owner;
      return T->Handle;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetWindow(HWND AWnd, UINT ACmd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return nullptr;
  auto H = [](TWnd* X) { return X ? X->Handle : nullptr; };
  switch (ACmd) {
    case GW_HWNDFIRST:
      return W->Parent ? H(W->Parent->FirstChild) : nullptr;
    case GW_HWNDLAST:
      return W->Parent ? H(W->Parent->LastChild) : nullptr;
    case GW_HWNDNEXT:
      return H(W->Next);
    case GW_HWNDPREV:
      return H(W->Prev);
    case GW_OWNER:
      return H(W->Owner);
    case GW_CHILD:
      return H(W->FirstChild);
    // Searches the top-level windows from the top down and takes the first visible, enabled one
    // that this window owns; null if there is none.
    case GW_ENABLEDPOPUP: {
      for (TWnd* C = WndDesktop()->FirstChild; C; C = C->Next)
        if (C->Owner == W && C->Visible() && C->Enabled()) return C->Handle;
      return nullptr;
    }
    default:
      SetLastError(ERROR_INVALID_GW_COMMAND);
      return nullptr;
  }
}

HWND GetTopWindow(HWND AWnd) {
  TWnd* W = AWnd ? WndFromHandle(AWnd) : WndDesktop();
  return W && W->FirstChild ? W->FirstChild->Handle : nullptr;
}

// [SECTION] Window data and text ------------------------------------------------------------------

namespace {

bool ExtraRange(TWnd* AWnd, int AIndex, int ASize) {
  // The whole value must lie inside the extra bytes. With 8 of them, a 4-byte LONG fits at offset
  // 4 but not at 5.
  if (AIndex < 0 || AIndex + ASize > static_cast<int>(AWnd->Extra.size())) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

// GWL_STYLE and GWL_EXSTYLE changes are announced before and after (WM_STYLECHANGING/ED); the
// frame follows only after SetWindowPos with SWP_FRAMECHANGED, as in Win32.
LONG_PTR ChangeStyle(TWnd* AWnd, int AIndex, DWORD ANew) {
  DWORD& Field = AIndex == GWL_STYLE ? AWnd->Style : AWnd->ExStyle;
  DWORD Old = Field;
  // The window procedure gets a pointer to this structure and may change styleNew, so the new
  // style is read back from it after the send.
  STYLESTRUCT SS{Old, ANew};
  TWndPin Pin(AWnd);
  WndSend(AWnd, WM_STYLECHANGING, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&SS));
  if (AWnd->Destroyed) return static_cast<LONG_PTR>(Old);
  DWORD New = SS.styleNew;
  if (AIndex == GWL_EXSTYLE) {
    // WS_EX_TOPMOST changes only through SetWindowPos.
    New = (New & ~WS_EX_TOPMOST) | (Old & WS_EX_TOPMOST);
  }
  // Compared after the handler's edits and the topmost rule, so a change that was undone there
  // ends quietly, without WM_STYLECHANGED.
  if (New == Old) return static_cast<LONG_PTR>(Old);
  Field = New;
  // Both fields are written again so that the second message reports what was really stored,
  // whatever the handler or the topmost rule made of the first.
  SS.styleOld = Old;
  SS.styleNew = New;
  WndGeometryChanged();
  if (AWnd->Surface) Drv()->SetSurfaceStyle_sys(AWnd->Handle, AWnd->Style, AWnd->ExStyle);
  WndSend(AWnd, WM_STYLECHANGED, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&SS));
  return static_cast<LONG_PTR>(Old);
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND AWnd, int AIndex) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  if (AIndex >= 0) {
    if (!ExtraRange(W, AIndex, sizeof(LONG_PTR))) return 0;
    LONG_PTR V;
    std::memcpy(&V, W->Extra.data() + AIndex, sizeof(V));
    return V;
  }
  switch (AIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(W->Proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(W->Instance);
    case GWLP_HWNDPARENT:
      // Unlike GetParent, this gives the desktop's handle for a child placed directly on the
      // desktop, and the owner of a top-level window whether or not it is a popup.
      if (W->IsChild()) return W->Parent ? reinterpret_cast<LONG_PTR>(W->Parent->Handle) : 0;
      return W->Owner ? reinterpret_cast<LONG_PTR>(W->Owner->Handle) : 0;
    case GWLP_ID:
      return W->Id;
    case GWL_STYLE:
      // The cast through LONG extends the sign, so a style with WS_POPUP, the top bit, comes back
      // negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(W->Style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(W->ExStyle));
    case GWLP_USERDATA:
      return W->UserData;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND AWnd, int AIndex, LONG_PTR AValue) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  if (W->Desktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (AIndex >= 0) {
    if (!ExtraRange(W, AIndex, sizeof(LONG_PTR))) return 0;
    LONG_PTR Old;
    std::memcpy(&Old, W->Extra.data() + AIndex, sizeof(Old));
    std::memcpy(W->Extra.data() + AIndex, &AValue, sizeof(AValue));
    return Old;
  }
  LONG_PTR Old = GetWindowLongPtr(AWnd, AIndex);
  switch (AIndex) {
    case GWLP_WNDPROC:
      // Replaces the procedure of this window alone. The old one is returned, so that the new
      // procedure can pass messages on to it.
      W->Proc = reinterpret_cast<WNDPROC>(AValue);
      break;
    case GWLP_HINSTANCE:
      W->Instance = reinterpret_cast<HINSTANCE>(AValue);
      break;
    case GWLP_HWNDPARENT:
      // For a top-level window this sets the owner, as in Win32.
      if (!W->IsChild()) {
        // Null or an unknown handle clears the owner. A child of some window is replaced by its
        // top-level window, as in CreateWindowEx.
        TWnd* O = WndFind(reinterpret_cast<HWND>(AValue));
        TWnd* NewOwner = O ? (WndTopLevel(O) ? WndTopLevel(O) : O) : nullptr;
        // A window must not own itself: the walk over owners in GetAncestor would never end.
        SetOwner(W, NewOwner == W ? nullptr : NewOwner);
      } else {
        SetParent(AWnd, reinterpret_cast<HWND>(AValue));
      }
      break;
    case GWLP_ID:
      W->Id = AValue;
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return ChangeStyle(W, AIndex, static_cast<DWORD>(AValue));
    case GWLP_USERDATA:
      W->UserData = AValue;
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return Old;
}

LONG GetWindowLong(HWND AWnd, int AIndex) {
  // Negative indexes name fields and are served by the wide version. Offsets are handled here,
  // because only 4 bytes are wanted and the wide version would refuse the last 4 of the extra
  // bytes.
  if (AIndex < 0) return static_cast<LONG>(GetWindowLongPtr(AWnd, AIndex));
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !ExtraRange(W, AIndex, sizeof(LONG))) return 0;
  LONG V;
  std::memcpy(&V, W->Extra.data() + AIndex, sizeof(V));
  return V;
}

LONG SetWindowLong(HWND AWnd, int AIndex, LONG AValue) {
  if (AIndex < 0) {
    LONG_PTR V = AValue;
    // Styles are bit patterns, so they are widened without the sign: WS_POPUP arrives as
    // 0x80000000 and not as a negative number.
    if (AIndex == GWL_STYLE || AIndex == GWL_EXSTYLE)
      V = static_cast<LONG_PTR>(static_cast<DWORD>(AValue));
    return static_cast<LONG>(SetWindowLongPtr(AWnd, AIndex, V));
  }
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !ExtraRange(W, AIndex, sizeof(LONG))) return 0;
  LONG Old;
  std::memcpy(&Old, W->Extra.data() + AIndex, sizeof(Old));
  std::memcpy(W->Extra.data() + AIndex, &AValue, sizeof(AValue));
  return Old;
}

int GetWindowText(HWND AWnd, LPSTR ABuffer, int AMaxCount) {
  if (!ABuffer || AMaxCount <= 0) return 0;
  // The buffer is ended before anything can fail, so the caller finds an empty string when the
  // handle is bad or the procedure writes nothing.
  ABuffer[0] = 0;
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  // The text is asked for by message, so a window procedure can supply its own instead of the
  // stored one. FindWindowEx compares the stored text directly and does not see such answers.
  return static_cast<int>(
      WndSend(W, WM_GETTEXT, static_cast<WPARAM>(AMaxCount), reinterpret_cast<LPARAM>(ABuffer)));
}

int GetWindowTextLength(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return 0;
  return static_cast<int>(WndSend(W, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND AWnd, LPCSTR AText) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W) return FALSE;
  return static_cast<BOOL>(WndSend(W, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AText ? AText : "")));
}

int GetDlgCtrlID(HWND AWnd) {
  TWnd* W = WndFromHandle(AWnd);
  return W && W->IsChild() ? static_cast<int>(W->Id) : 0;
}

HWND GetDlgItem(HWND ADialog, int AId) {
  TWnd* W = WndFromHandle(ADialog);
  if (!W) return nullptr;
  // Searches the direct children only, from the top down; when several share an id the topmost one
  // is returned.
  for (TWnd* C = W->FirstChild; C; C = C->Next)
    if (static_cast<int>(C->Id) == AId) return C->Handle;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

BOOL FlashWindow(HWND AWnd, BOOL /*AInvert*/) { return IsWindow(AWnd); }

// [SECTION] Enumeration, search and properties ----------------------------------------------------

namespace {

// Copies handles and not pointers, because callbacks may destroy or reorder windows during an
// enumeration. A handle can be looked up again afterwards, while a pointer could no longer be
// trusted.
std::vector<HWND> ChildHandles(TWnd* AParent) {
  std::vector<HWND> Result;
  for (TWnd* C = AParent->FirstChild; C; C = C->Next) Result.push_back(C->Handle);
  return Result;
}

bool EnumTree(TWnd* AParent, WNDENUMPROC AProc, LPARAM AParam) {
  // Visits a window before its children: with A holding A1, followed by B, the order is A, A1, B.
  // The second lookup after the callback keeps a window that it destroyed from being descended
  // into. A false from the callback ends the walk at every level.
  for (HWND H : ChildHandles(AParent)) {
    TWnd* C = WndFind(H);
    if (!C) continue;
    if (!AProc(H, AParam)) return false;
    if ((C = WndFind(H)) && !EnumTree(C, AProc, AParam)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumWindows(WNDENUMPROC AProc, LPARAM AParam) {
  if (!AProc) return FALSE;
  for (HWND H : ChildHandles(WndDesktop()))
    if (WndFind(H) && !AProc(H, AParam)) return FALSE;
  return TRUE;
}

// The thread id makes no difference here, in line with GetWindowThreadProcessId, which names the
// calling thread for every valid window.
BOOL EnumThreadWindows(DWORD /*AThreadId*/, WNDENUMPROC AProc, LPARAM AParam) {
  return EnumWindows(AProc, AParam);
}

BOOL EnumChildWindows(HWND AParent, WNDENUMPROC AProc, LPARAM AParam) {
  TWnd* P = AParent ? WndFromHandle(AParent) : WndDesktop();
  if (!P || !AProc) return FALSE;
  return EnumTree(P, AProc, AParam) ? TRUE : FALSE;
}

HWND FindWindowEx(HWND AParent, HWND AChildAfter, LPCSTR AClassName, LPCSTR AWindowName) {
  TWnd* P = AParent ? WndFromHandle(AParent) : WndDesktop();
  if (!P) return nullptr;
  TWndClass* C = AClassName ? FindClass(AClassName) : nullptr;
  // A class name that is not registered matches nothing; without this test it would be treated
  // like no class at all and match every window.
  if (AClassName && !C) return nullptr;
  TWnd* Start = P->FirstChild;
  if (AChildAfter) {
    TWnd* A = WndFind(AChildAfter);
    // The search continues after this window, so it must be a direct child of the same parent.
    // Passing in each result again lists all matches one by one.
    if (!A || A->Parent != P) return nullptr;
    Start = A->Next;
  }
  for (TWnd* W = Start; W; W = W->Next) {
    if (C && W->Class != C) continue;
    if (AWindowName && W->Text != AWindowName) continue;
    return W->Handle;
  }
  return nullptr;
}

HWND FindWindow(LPCSTR AClassName, LPCSTR AWindowName) {
  return FindWindowEx(nullptr, nullptr, AClassName, AWindowName);
}

DWORD GetWindowThreadProcessId(HWND AWnd, LPDWORD AProcessId) {
  if (!WndFromHandle(AWnd)) return 0;
  if (AProcessId) *AProcessId = GetCurrentProcessId();
  return GetCurrentThreadId();
}

BOOL SetProp(HWND AWnd, LPCSTR AName, HANDLE AData) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !AName) return FALSE;
  String N = NameOrAtom(AName);
  // Setting a name that exists replaces its value, so a name appears at most once and RemoveProp
  // can stop at the first match. The data handle is stored as it is, and the earlier one is not
  // returned.
  for (auto& P : W->Props)
    if (SameName(P.first, N)) {
      P.second = AData;
      return TRUE;
    }
  W->Props.emplace_back(N, AData);
  return TRUE;
}

HANDLE GetProp(HWND AWnd, LPCSTR AName) {
  // A bad handle gives null without setting the last error, unlike in SetProp and RemoveProp. Null
  // is also the answer for a missing name, so a stored null cannot be told apart from it.
  TWnd* W = WndFind(AWnd);
  if (!W || !AName) return nullptr;
  String N = NameOrAtom(AName);
  for (auto& P : W->Props)
    if (SameName(P.first, N)) return P.second;
  return nullptr;
}

HANDLE RemoveProp(HWND AWnd, LPCSTR AName) {
  TWnd* W = WndFromHandle(AWnd);
  if (!W || !AName) return nullptr;
  String N = NameOrAtom(AName);
  for (auto It = W->Props.begin(); It != W->Props.end(); ++It)
    if (SameName(It->first, N)) {
      // The stored handle goes back to the caller, who can then release what it stands for; only
      // the entry is removed here.
      HANDLE H = It->second;
      W->Props.erase(It);
      return H;
    }
  return nullptr;
}
