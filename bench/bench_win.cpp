// The window system's hot paths for the designer: a batch move of 2,000 grab handles with the
// repaint it causes (target: under 8 ms), and a full repaint of a 1,000 x 700 window with 1,000
// child windows that each paint one FillRect and one TextOut (target: under 16 ms).

#include "win/Windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Times two repaint loads on plain windows: moving 2,000 small handles in one batch, and redrawing
// a form filled with 1,000 labels. Both benchmarks take their parent from MakeForm, which
// registers the window classes on first use, create the children under it, and pump once so that
// the first painting is over before the timing starts. The window procedures do the painting being
// measured, and destroying the form at the end takes its children along.
LRESULT HandleProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_ERASEBKGND) return 1;  // a handle never erases: it paints all of itself
  if (AMsg == WM_PAINT) {
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(AWnd, &PS);
    HGDIOBJ OldPen = SelectObject(DC, GetStockObject(BLACK_PEN));
    HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(GRAY_BRUSH));
    Rectangle(DC, 0, 0, 6, 6);
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    EndPaint(AWnd, &PS);
    return 0;
  }
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}

// Skipping the erase is sound because the FillRect below covers the whole client area.
LRESULT LabelProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_ERASEBKGND) return 1;
  if (AMsg == WM_PAINT) {
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(AWnd, &PS);
    RECT R;
    GetClientRect(AWnd, &R);
    // A system colour brush belongs to the system and must not be deleted here.
    FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(DC, TRANSPARENT);
    TextOut(DC, 2, 2, "Label", 5);
    EndPaint(AWnd, &PS);
    return 0;
  }
  return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
}

// The static initialiser runs once, so the second benchmark to call MakeForm does not register the
// classes again.
void RegisterClasses() {
  static bool Done = [] {
    WNDCLASS C;
    C.lpfnWndProc = DefWindowProc;
    // A system colour used as a class brush is given as its index plus one.
    C.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    C.lpszClassName = "BenchForm";
    RegisterClass(&C);
    C.lpfnWndProc = HandleProc;
    C.hbrBackground = nullptr;
    C.lpszClassName = "BenchHandle";
    RegisterClass(&C);
    C.lpfnWndProc = LabelProc;
    C.lpszClassName = "BenchLabel";
    RegisterClass(&C);
    return true;
  }();
  (void)Done;
}

// Returns as soon as the queue is empty, without waiting. Paint messages end because BeginPaint
// validates the window.
void Pump() {
  MSG M;
  while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&M);
}

HWND MakeForm() {
  RegisterClasses();
  // WS_CLIPCHILDREN keeps the form's own painting off the areas its children cover.
  HWND F = CreateWindowEx(0, "BenchForm", "Form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                          1000, 700, nullptr, nullptr, nullptr, nullptr);
  return F;
}

POINT HandlePos(int AIndex, int AShift) {
  // Eight handles around each of 250 controls in a grid.
  int Control = AIndex / 8, Pos = AIndex % 8;
  int CX = 20 + (Control % 25) * 38 + AShift, CY = 20 + (Control / 25) * 64 + AShift;
  // Offsets run clockwise from the top left corner. Index 203 is handle 3 of control 25, the first
  // in the second row: (20 + 24, 84 + 20) = (44, 104) without a shift.
  static const int DX[] = {0, 12, 24, 24, 24, 12, 0, 0}, DY[] = {0, 0, 0, 20, 40, 40, 40, 20};
  return POINT{CX + DX[Pos], CY + DY[Pos]};
}

void BM_BatchMoveAndRepaint2000Handles(benchmark::State& AState) {
  HWND F = MakeForm();
  std::vector<HWND> Handles;
  for (int I = 0; I < 2000; ++I) {
    POINT P = HandlePos(I, 0);
    Handles.push_back(CreateWindowEx(0, "BenchHandle", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                     P.x, P.y, 6, 6, F, nullptr, nullptr, nullptr));
  }
  Pump();
  int Shift = 0;
  for (auto _ : AState) {
    // Alternates between 3 and 0, so every pass really moves all the handles.
    Shift = Shift ? 0 : 3;
    HDWP D = BeginDeferWindowPos(static_cast<int>(Handles.size()));
    for (size_t I = 0; I < Handles.size(); ++I) {
      POINT P = HandlePos(static_cast<int>(I), Shift);
      // The call may return a different handle, which the next one has to use.
      D = DeferWindowPos(D, Handles[I], HWND_TOP, P.x, P.y, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // The collected moves take effect here, together.
    EndDeferWindowPos(D);
    UpdateWindow(F);
    Pump();
  }
  DestroyWindow(F);
}
BENCHMARK(BM_BatchMoveAndRepaint2000Handles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRepaint1000Children(benchmark::State& AState) {
  HWND F = MakeForm();
  // 40 columns of 25 by 25 rows of 28 fill the 1,000 x 700 form exactly.
  for (int I = 0; I < 1000; ++I)
    CreateWindowEx(0, "BenchLabel", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (I % 40) * 25,
                   (I / 40) * 28, 24, 26, F, nullptr, nullptr, nullptr);
  Pump();
  for (auto _ : AState) {
    // RDW_ALLCHILDREN brings the labels into the repaint, and RDW_UPDATENOW has it done before the
    // call returns.
    RedrawWindow(F, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
  }
  DestroyWindow(F);
}
BENCHMARK(BM_FullRepaint1000Children)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
