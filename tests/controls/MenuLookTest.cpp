// The look of menus in a program: one form shown three times, with its main menu open (images,
// shortcuts, a sub-menu, the highlighted item's hint in the status bar), with a context menu open
// over its design surface, and with a tooltip over a tool button after the hint pause. The three
// screen shots are checked at the pixels that matter and saved side by side as one picture for
// people to look at; with FW_UPDATE_DOCS_PICTURES set the picture is also copied to
// docs/look-menus.png (the value may name another folder for it).
//
// The headless screen draws no desktop frame around top-level windows (a desktop adds its own), so
// the test puts a window behind the form that paints a frame with the window system's frame
// painter, as a program's window shows on a desktop, and a wallpaper behind both.

#include <gtest/gtest.h>
#include "MenuTestSupport.h"

#include "FormsTestSupport.h"
#include "controls/HintWindow.h"
#include "controls/Menus.h"
#include "graphics/Themes.h"
#include "support/LookTestSupport.h"

#include <functional>

namespace {

// [SECTION] Pictures ------------------------------------------------------------------------------

const TColor IconBlue = static_cast<TColor>(RGB(0x2F, 0x6F, 0xD0));

// Fills the whole 16 by 16 square with clFuchsia before ADraw runs, so the pixels ADraw leaves
// alone become transparent when AddIcons passes the same colour as the mask. A picture must
// therefore not use clFuchsia for a part that should show. The caller has to free the returned
// bitmap.
TBitmap* Icon(std::function<void(TCanvas*)> ADraw) {
  TBitmap* B = TBitmap::Create(16, 16);
  TCanvas* C = B->GetCanvas();
  C->GetBrush()->SetColor(clFuchsia);
  C->FillRect(Rect(0, 0, 16, 16));
  ADraw(C);
  return B;
}

// The fill comes first because FrameRect then draws its one-pixel edge inside R, over the fill.
// The brush is left on AEdge, so a caller must set its own colour before the next FillRect.
void Box(TCanvas* C, TRect R, TColor AFill, TColor AEdge) {
  C->GetBrush()->SetColor(AFill);
  C->FillRect(R);
  C->GetBrush()->SetColor(AEdge);
  C->FrameRect(R);
}

void Page(TCanvas* C, Integer X, Integer Y, Integer W, Integer H) {
  Box(C, Rect(X, Y, X + W, Y + H), clWhite, static_cast<TColor>(RGB(0x70, 0x70, 0x70)));
  C->GetBrush()->SetColor(static_cast<TColor>(RGB(0xA8, 0xB8, 0xD0)));
  // Draws a one-pixel line on every second row and stops short of the bottom edge. For Page(C, 1,
  // 1, 9, 11) the lines are at rows 4, 6 and 8, each covering columns 3 to 7.
  for (Integer L = Y + 3; L + 1 < Y + H - 1; L += 2) C->FillRect(Rect(X + 2, L, X + W - 2, L + 1));
}

// The images of the menus and tool buttons: new, open, save, cut, copy, paste, undo, delete.
void AddIcons(TImageList* AImages) {
  const TColor Edge = static_cast<TColor>(RGB(0x50, 0x50, 0x50));
  const TColor Folder = static_cast<TColor>(RGB(0xF2, 0xC1, 0x4E));
  const TColor FolderDark = static_cast<TColor>(RGB(0xC8, 0x96, 0x20));
  // The order here fixes each picture's index in the image list, so it must match the im...
  // constants below. A new picture goes at the end of both.
  std::vector<TBitmap*> Icons = {
      Icon([&](TCanvas* C) {
        Box(C, Rect(3, 1, 13, 15), clWhite, Edge);
        C->GetBrush()->SetColor(static_cast<TColor>(RGB(0xD8, 0xE4, 0xF4)));
        C->FillRect(Rect(9, 2, 12, 5));
      }),
      Icon([&](TCanvas* C) {
        Box(C, Rect(1, 3, 7, 6), Folder, FolderDark);
        // Starts at row 5, the last row of the tab drawn before it, so the body's top edge
        // replaces the tab's bottom edge and the two shapes join.
        Box(C, Rect(1, 5, 15, 14), Folder, FolderDark);
        C->GetBrush()->SetColor(static_cast<TColor>(RGB(0xFA, 0xDC, 0x8C)));
        C->FillRect(Rect(2, 8, 14, 13));
      }),
      Icon([&](TCanvas* C) {
        Box(C, Rect(1, 1, 15, 15), IconBlue, static_cast<TColor>(RGB(0x1A, 0x40, 0x80)));
        C->GetBrush()->SetColor(clWhite);
        // This light area covers rows 2 to 6 and the grey one rows 10 to 14, so rows 7 to 9 stay
        // IconBlue from column 2 to 13. The test looks for that blue at half the height of the
        // Save entry, so a redrawn picture must keep the band.
        C->FillRect(Rect(4, 2, 12, 7));
        C->GetBrush()->SetColor(static_cast<TColor>(RGB(0xC0, 0xC8, 0xD0)));
        C->FillRect(Rect(5, 10, 11, 15));
      }),
      Icon([&](TCanvas* C) {
        C->GetPen()->SetColor(Edge);
        C->GetPen()->SetWidth(2);
        C->MoveTo(4, 2);
        C->LineTo(11, 10);
        C->MoveTo(12, 2);
        C->LineTo(5, 10);
        // The blades need the two-pixel pen. It goes back to one pixel so that the small ellipses
        // of the handles keep a thin outline and some of their fill.
        C->GetPen()->SetWidth(1);
        C->GetBrush()->SetColor(static_cast<TColor>(RGB(0xD0, 0x30, 0x30)));
        C->GetPen()->SetColor(static_cast<TColor>(RGB(0x90, 0x10, 0x10)));
        C->Ellipse(1, 9, 7, 15);
        C->Ellipse(9, 9, 15, 15);
      }),
      Icon([](TCanvas* C) {
        Page(C, 1, 1, 9, 11);
        // Drawn second so that it covers the lower right part of the first sheet.
        Page(C, 6, 4, 9, 11);
      }),
      Icon([&](TCanvas* C) {
        Box(C, Rect(2, 2, 14, 15), static_cast<TColor>(RGB(0xB0, 0x80, 0x50)),
            static_cast<TColor>(RGB(0x70, 0x50, 0x30)));
        Box(C, Rect(5, 1, 11, 4), static_cast<TColor>(RGB(0xC0, 0xC0, 0xC0)), Edge);
        Page(C, 5, 5, 8, 9);
      }),
      Icon([&](TCanvas* C) {
        C->GetPen()->SetColor(IconBlue);
        C->GetPen()->SetWidth(2);
        C->MoveTo(4, 7);
        C->LineTo(10, 7);
        C->LineTo(13, 10);
        C->LineTo(10, 13);
        C->LineTo(6, 13);
        C->GetBrush()->SetColor(IconBlue);
        C->GetPen()->SetWidth(1);
        C->Polygon({Point(1, 7), Point(5, 3), Point(5, 11)});
      }),
      Icon([](TCanvas* C) {
        C->GetPen()->SetColor(static_cast<TColor>(RGB(0xD0, 0x30, 0x30)));
        C->GetPen()->SetWidth(3);
        C->MoveTo(3, 3);
        C->LineTo(12, 12);
        C->MoveTo(12, 3);
        C->LineTo(3, 12);
      }),
  };
  // The bitmaps made by Icon belong to this function, so each is freed once it has been added to
  // the list.
  for (TBitmap* B : Icons) {
    AImages->AddMasked(B, clFuchsia);
    B->Free();
  }
}

// Indexes into the image list filled by AddIcons, from imNew = 0 to imDelete = 7. Menu items, tool
// buttons and the component list use these values, with -1 meaning no image.
enum { imNew, imOpen, imSave, imCut, imCopy, imPaste, imUndo, imDelete };

// [SECTION] The form's controls
// ---------------------------------------------------------------------

// A windowed area that paints with a function (tool bar, palette, design surface, status bar).
class TLookPanel : public TCustomControl {
  DECLARE_CLASS(TLookPanel, TCustomControl)
 public:
  explicit TLookPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // The assignment replaces the inherited style set instead of adding to it. csAcceptsControls
    // is there because the tool bar panel is the parent of the tool buttons. csOpaque promises
    // that the panel paints its whole area, which is why each paint function starts by filling the
    // client rectangle.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque};
  }
  std::function<void(TLookPanel*, TCanvas*)> OnPaint;

 protected:
  void Paint() override {
    if (OnPaint) OnPaint(this, GetCanvas());
  }
  // A result of 1 tells the window system that the background is already erased. This avoids a
  // flash before Paint, but whatever the paint function does not cover keeps its old pixels.
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override { Message.SetResult(1); }
};

// A flat tool button: its image, framed and tinted while the mouse is over it.
class TLookToolButton : public TCustomControl {
  DECLARE_CLASS(TLookToolButton, TCustomControl)
 public:
  explicit TLookToolButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csOpaque};
  }
  // Points to the fixture's list, which the button does not own. While it is null the button
  // paints only its face and the hot frame.
  TCustomImageList* Images = nullptr;
  Integer ImageIndex = -1;

 protected:
  void Paint() override {
    TCanvas* C = GetCanvas();
    TRect R = GetClientRect();
    C->GetBrush()->SetColor(clBtnFace);
    C->FillRect(R);
    // The hot frame is drawn after the face and before the image, so the fill does not hide it and
    // it does not cover the image.
    if (GetMouseInClient())
      StyleServices()->DrawElement(C->GetHandle(), StyleServices()->GetElementDetails(ttbButtonHot),
                                   R);
    // Centres a 16-pixel image. In the 26 by 26 buttons of the tool bar it starts at (5, 5).
    if (Images) Images->Draw(C, (R.Width() - 16) / 2, (R.Height() - 16) / 2, ImageIndex);
  }
  // Paint chooses the look from GetMouseInClient, so entering and leaving must both ask for a
  // repaint. Without it the frame would appear late or stay after the mouse has gone.
  void MouseEnter() override {
    inherited::MouseEnter();
    Invalidate();
  }
  void MouseLeave() override {
    inherited::MouseLeave();
    Invalidate();
  }
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override { Message.SetResult(1); }
};

// The status bar shows the application's Hint (a menu item's while one is highlighted).
struct TLookStatus {
  // HintChanged uses this pointer without a check, so BuildControls has to set it before SetUp
  // installs the handler.
  TLookPanel* Panel = nullptr;
  // Runs when the application's hint changes. The text is stored in the panel, whose paint
  // function reads it back with GetText, so the Invalidate is what brings the new hint to the
  // screen. An empty hint, as when no item is highlighted, gives "Ready".
  void HintChanged(TObject*) {
    String H = Application->GetHint();
    Panel->SetText(H.empty() ? "Ready" : H);
    Panel->Invalidate();
  }
};

// The clear brush lets the background show between the letters. It is set back to solid at the end
// because a later FillRect on the same canvas would otherwise paint nothing. Colour and style are
// set on each call, so the bold "Components" heading does not carry over to the entries below it.
void Text(TCanvas* C, Integer X, Integer Y, const String& S, TColor AColor = clWindowText,
          bool ABold = false) {
  C->GetBrush()->SetStyle(bsClear);
  C->GetFont()->SetColor(AColor);
  C->GetFont()->SetStyle(ABold ? TFontStyles{fsBold} : TFontStyles{});
  C->TextOut(X, Y, S);
  C->GetBrush()->SetStyle(bsSolid);
}

void Fill(TCanvas* C, TRect R, TColor AColor) {
  C->GetBrush()->SetColor(AColor);
  C->FillRect(R);
}

// [SECTION] The fixture
// ----------------------------------------------------------------------------

class MenuLookTest : public ::testing::Test {
 protected:
  // The form, the painted frame behind it and the expected position of the File menu share these
  // numbers. The form covers 60 to 660 across and 90 to 470 down, inside the 900 by 600 wallpaper.
  static constexpr Integer FormLeft = 60;
  static constexpr Integer FormTop = 90;
  static constexpr Integer FormWidth = 600;
  static constexpr Integer FormHeight = 380;

  // The order matters. The menus and controls take the image list, the design surface takes the
  // context menu, and the hint handler needs the status panel that BuildControls creates.
  void SetUp() override {
    Form = NewTestForm(FormWidth, FormHeight);
    Form->SetBounds(FormLeft, FormTop, FormWidth, FormHeight);
    Images = TImageList::Create(Form);
    AddIcons(Images);
    BuildMenus();
    BuildControls();
    Application->SetOnHint(TNotifyEvent::Bind<&TLookStatus::HintChanged>(&Status));
    Wallpaper = new TLookBackWindow(RECT{0, 0, 900, 600}, &PaintLookWallpaper);
    Back = new TLookFrameWindow(Bounds(FormLeft, FormTop, FormWidth, FormHeight),
                                "Formwright \xE2\x80\x94 Form1.kvx");
    // The outer edge of the painted frame, in screen coordinates. The test starts from it when it
    // works out which part of the screen to cut out.
    Frame = Back->Outer();
    // The wallpaper at the bottom, the frame above it, the form on top.
    SetWindowPos(Wallpaper->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Form->Show();
    Form->SetFocus();
    AppPump();
    W = Form->GetHandle();
  }
  // Freeing the form also frees the menus, items, images and controls, which were created with it
  // as owner. The two windows behind it have no such owner and are deleted here. Steps left over
  // from a test that stopped early hold references to its local variables, so they are dropped.
  void TearDown() override {
    Form->Free();
    delete Back;
    delete Wallpaper;
    TestScreen().ClearSteps();
  }

  // Creates an item that the form owns and appends it to AParent, so the order of the calls is the
  // order on screen. A caption of "-" makes a separator, and an empty AShortCut means no shortcut.
  // The item is returned so that the caller can disable, check or keep it.
  TMenuItem* Add(TMenuItem* AParent, const String& ACaption, const String& AShortCut = "",
                 Integer AImage = -1, const String& AHint = "") {
    TMenuItem* I = TMenuItem::Create(Form);
    I->SetCaption(ACaption);
    I->SetShortCut(TextToShortCut(AShortCut));
    I->SetImageIndex(AImage);
    I->SetHint(AHint);
    AParent->Add(I);
    return I;
  }

  void BuildMenus() {
    Main = TMainMenu::Create(Form);
    Main->SetImages(Images);
    TMenuItem* Bar = Main->GetItems();
    File = Add(Bar, "&File");
    Add(File, "&New", "Ctrl+N", imNew, "Starts a new layout");
    Add(File, "&Open...", "Ctrl+O", imOpen, "Opens a layout");
    Save = Add(File, "&Save", "Ctrl+S", imSave, "Saves the layout");
    Add(File, "Save &As...", "", -1, "Saves the layout under another name");
    Add(File, "-");
    // The test reaches this entry by counting key presses from New, so an entry added above it
    // changes that count.
    Recent = Add(File, "Recent &Files", "", -1, "Layouts opened lately");
    RecentFirst = Add(Recent, "&1 Form1.kvx", "", -1, "Opens /home/ada/forms/Form1.kvx");
    Add(Recent, "&2 Invoice.kvx");
    Add(Recent, "&3 Settings.kvx");
    Add(File, "-");
    Add(File, "&Print...", "Ctrl+P")->SetEnabled(false);
    Add(File, "-");
    Add(File, "E&xit", "Alt+F4");
    TMenuItem* Edit = Add(Bar, "&Edit");
    Add(Edit, "&Undo", "Ctrl+Z", imUndo);
    Add(Edit, "-");
    Add(Edit, "Cu&t", "Ctrl+X", imCut);
    Add(Edit, "&Copy", "Ctrl+C", imCopy);
    Add(Edit, "&Paste", "Ctrl+V", imPaste);
    TMenuItem* View = Add(Bar, "&View");
    Add(View, "&Grid")->SetChecked(true);
    Add(Bar, "F&ormat");
    Add(Bar, "&Help");

    Context = TPopupMenu::Create(Form);
    Context->SetImages(Images);
    TMenuItem* Top = Context->GetItems();
    Add(Top, "Cu&t", "Ctrl+X", imCut);
    Add(Top, "&Copy", "Ctrl+C", imCopy);
    Add(Top, "&Paste", "Ctrl+V", imPaste)->SetEnabled(false);
    Add(Top, "&Delete", "Del", imDelete);
    Add(Top, "-");
    Align = Add(Top, "&Align");
    for (const char* S : {"&Left Edges", "&Centers", "&Right Edges"})
      Add(Align, S)->SetRadioItem(true);
    // Index 0 is "&Left Edges", the first item added to Align. As a radio item it shows a bullet
    // instead of a check mark.
    Align->GetItems(0)->SetChecked(true);
    Add(Align, "-");
    Add(Align, "To &Grid");
    Add(Top, "Bring to &Front");
    Add(Top, "Send to &Back");
    Add(Top, "-");
    Add(Top, "&Snap to Grid")->SetChecked(true);
    Add(Top, "P&roperties", "Alt+Enter")->SetDefault(true);
    Form->SetMenu(Main);
  }

  void BuildControls() {
    // Creates a panel aligned to one side of the form. ASize is the width for alLeft and the
    // height for alTop and alBottom. For alClient it is not used, since the panel takes the space
    // that is left.
    auto Panel = [&](TAlign AAlign, Integer ASize, std::function<void(TLookPanel*, TCanvas*)> P) {
      TLookPanel* L = TLookPanel::Create(Form);
      L->SetParent(Form);
      L->SetAlign(AAlign);
      if (AAlign == alLeft) L->SetWidth(ASize);
      if (AAlign == alTop || AAlign == alBottom) L->SetHeight(ASize);
      L->OnPaint = std::move(P);
      return L;
    };
    TLookPanel* Tools = Panel(alTop, 32, [](TLookPanel* S, TCanvas* C) {
      TRect R = S->GetClientRect();
      Fill(C, R, clBtnFace);
      Fill(C, Rect(0, R.bottom - 1, R.right, R.bottom), static_cast<TColor>(RGB(0xD6, 0xD6, 0xD6)));
      // These lines stand in the wider gaps between the button groups set up below, so the two
      // must be changed together.
      for (Integer X : {88, 176})
        Fill(C, Rect(X, 6, X + 1, 26), static_cast<TColor>(RGB(0xC8, 0xC8, 0xC8)));
    });
    struct TTool {
      Integer Image;
      // The part before the bar is the tooltip and the part after it is the longer hint. Without a
      // bar the one text serves as both.
      const char* Hint;
    };
    Integer X = 4;
    for (TTool T : {TTool{imNew, "New (Ctrl+N)|Starts a new layout"},
                    TTool{imOpen, "Open (Ctrl+O)|Opens a layout"},
                    TTool{imSave, "Save (Ctrl+S)|Saves the layout"}, TTool{imCut, "Cut (Ctrl+X)"},
                    TTool{imCopy, "Copy (Ctrl+C)"}, TTool{imPaste, "Paste (Ctrl+V)"},
                    TTool{imUndo, "Undo (Ctrl+Z)"}}) {
      TLookToolButton* B = TLookToolButton::Create(Form);
      B->SetParent(Tools);
      B->SetBounds(X, 3, 26, 26);
      B->Images = Images;
      B->ImageIndex = T.Image;
      B->SetHint(T.Hint);
      B->SetShowHint(true);
      if (T.Image == imSave) SaveButton = B;
      X += 28;
      // Leaves room for the separator lines. New, Open and Save start at 4, 32 and 60, which
      // brings X to 88, where the first line is; the extra 4 puts Cut at 92. Paste starts at 148,
      // so the second line is at 176 and Undo starts at 180.
      if (T.Image == imSave || T.Image == imPaste) X += 4;
    }
    Status.Panel = Panel(alBottom, 22, [](TLookPanel* S, TCanvas* C) {
      TRect R = S->GetClientRect();
      Fill(C, R, clBtnFace);
      Fill(C, Rect(0, 0, R.right, 1), static_cast<TColor>(RGB(0xD6, 0xD6, 0xD6)));
      Text(C, 8, 4, S->GetText());
      Fill(C, Rect(R.right - 120, 4, R.right - 119, R.bottom - 4),
           static_cast<TColor>(RGB(0xC8, 0xC8, 0xC8)));
      Text(C, R.right - 110, 4, "3 components");
    });
    // HintChanged runs only when a hint changes, so the first text has to be set here.
    Status.Panel->SetText("Ready");
    Panel(alLeft, 150, [this](TLookPanel* S, TCanvas* C) {
      TRect R = S->GetClientRect();
      Fill(C, R, clWindow);
      StyleServices()->DrawElement(C->GetHandle(),
                                   StyleServices()->GetElementDetails(thHeaderItemNormal),
                                   Rect(0, 0, R.right, 22));
      Text(C, 8, 4, "Components", clWindowText, true);
      Integer Y = 28;
      struct TEntry {
        const char* Name;
        Integer Image;
      };
      for (TEntry E :
           {TEntry{"Form1", imNew}, TEntry{"MainMenu1", imOpen}, TEntry{"PopupMenu1", imCopy},
            TEntry{"Label1", -1}, TEntry{"Edit1", -1}, TEntry{"OkButton", -1}}) {
        // The comparison goes through String because comparing the two char pointers would not
        // compare the text. The highlight is painted before the name so that it lies under it.
        // Rows are 22 apart from 28, so Edit1 has Y = 116 and its highlight covers 114 to 132.
        if (String(E.Name) == "Edit1")
          Fill(C, Rect(2, Y - 2, R.right - 2, Y + 17), static_cast<TColor>(RGB(0xCC, 0xE4, 0xF7)));
        // Entries with image -1 skip this, but their names still start at 32, so the column stays
        // aligned.
        if (E.Image >= 0) Images->Draw(C, 10, Y, E.Image);
        Text(C, 32, Y + 1, E.Name);
        Y += 22;
      }
      Fill(C, Rect(R.right - 1, 0, R.right, R.bottom), static_cast<TColor>(RGB(0xD6, 0xD6, 0xD6)));
    });
    Surface = Panel(alClient, 0, [](TLookPanel* S, TCanvas* C) {
      TRect R = S->GetClientRect();
      Fill(C, R, clWindow);
      // The grid dots, one every 8 pixels, are painted before the sample controls so that the
      // controls cover them.
      for (Integer Y = 8; Y < R.bottom; Y += 8)
        for (Integer X = 8; X < R.right; X += 8)
          C->SetPixel(X, Y, static_cast<TColor>(RGB(0xB4, 0xB4, 0xB4)));
      TCustomStyleServices* T = StyleServices();
      Text(C, 24, 28, "Name:");
      T->DrawElement(C->GetHandle(), T->GetElementDetails(teEditTextNormal), Rect(96, 24, 300, 46));
      Text(C, 102, 28, "Form1");
      Text(C, 24, 64, "Caption:");
      T->DrawElement(C->GetHandle(), T->GetElementDetails(teEditTextNormal), Rect(96, 60, 300, 82));
      Text(C, 102, 64, "Formwright");
      // The selected control's grab handles.
      for (TPoint P : {Point(96, 60), Point(198, 60), Point(300, 60), Point(96, 71), Point(300, 71),
                       Point(96, 82), Point(198, 82), Point(300, 82)})
        Fill(C, Rect(P.x - 3, P.y - 3, P.x + 3, P.y + 3), clBlack);
      T->DrawElement(C->GetHandle(), T->GetElementDetails(tbPushButtonDefaulted),
                     Rect(144, 240, 224, 266));
      // DrawElement paints only the button itself. The caption goes over it in the same rectangle
      // and with the same element details, so its colour follows the theme.
      T->DrawText(C->GetHandle(), T->GetElementDetails(tbPushButtonDefaulted), "OK",
                  Rect(144, 240, 224, 266), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      T->DrawElement(C->GetHandle(), T->GetElementDetails(tbPushButtonNormal),
                     Rect(232, 240, 312, 266));
      T->DrawText(C->GetHandle(), T->GetElementDetails(tbPushButtonNormal), "Cancel",
                  Rect(232, 240, 312, 266), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    });
    Surface->SetPopupMenu(Context);
  }

  // Queues work to be done while a menu is open. An open menu runs its own message loop until it
  // closes, so the test must push its steps before the input that opens the menu.
  static void Step(std::function<void()> AStep) { TestScreen().PushStep(std::move(AStep)); }
  static RECT WindowRect(HWND AWnd) {
    RECT R{};
    GetWindowRect(AWnd, &R);
    return R;
  }
  // With a null window GetMenuItemRect looks up the window showing the popup menu, so that menu
  // must be open. It takes the item's position in its parent, separators included, and gives
  // screen coordinates, which match those of a screen shot.
  static RECT ItemRect(TMenuItem* AItem) {
    RECT R{};
    GetMenuItemRect(nullptr, AItem->GetParent()->GetHandle(),
                    static_cast<UINT>(AItem->GetMenuIndex()), &R);
    return R;
  }

  TForm* Form = nullptr;
  TImageList* Images = nullptr;
  TMainMenu* Main = nullptr;
  TPopupMenu* Context = nullptr;
  TMenuItem *File = nullptr, *Save = nullptr, *Recent = nullptr, *RecentFirst = nullptr,
            *Align = nullptr;
  TLookPanel* Surface = nullptr;
  TLookToolButton* SaveButton = nullptr;
  TLookStatus Status;
  TLookBackWindow* Wallpaper = nullptr;
  TLookFrameWindow* Back = nullptr;
  RECT Frame{};
  HWND W = nullptr;
};

// Copies APart into ATo at (AX, AY).
void Paste(TWinPicture& ATo, const TWinPicture& APart, int AX, int AY) {
  for (int Y = 0; Y < APart.Height; ++Y)
    for (int X = 0; X < APart.Width; ++X) {
      int TX = AX + X, TY = AY + Y;
      if (TX < 0 || TY < 0 || TX >= ATo.Width || TY >= ATo.Height) continue;
      ATo.Pixels[static_cast<size_t>(TY * ATo.Width + TX)] =
          APart.Pixels[static_cast<size_t>(Y * APart.Width + X)];
    }
}

TEST_F(MenuLookTest, AFormWithItsMenusOpenAndATooltip) {
  // 1. The File menu from the keyboard, Recent Files open, its first entry highlighted: the
  //    status bar shows that entry's hint.
  TWinPicture MenuShot;
  // Filled by the steps, which capture them by reference, and checked after AppPump when the menu
  // has closed.
  RECT Drop{}, Sub{}, SaveItem{};
  String StatusText;
  Step([&] {
    // Opened from the keyboard, the menu starts with New highlighted. The four presses go to Open,
    // Save, Save As and Recent Files, because the separator is skipped. VK_RIGHT then opens the
    // sub-menu with its first entry highlighted.
    for (int I = 0; I < 4; ++I) TestScreen().Key(VK_DOWN);  // New .. Recent Files
    TestScreen().Key(VK_RIGHT);
  });
  Step([&] {
    HWND D = MenuWindowOf(File->GetHandle()), S = MenuWindowOf(Recent->GetHandle());
    // A failed ASSERT here leaves only this step, not the test. MenuShot then stays empty, and the
    // check after AppPump ends the test.
    ASSERT_NE(D, nullptr);
    ASSERT_NE(S, nullptr);
    Drop = WindowRect(D);
    Sub = WindowRect(S);
    SaveItem = ItemRect(Save);
    StatusText = Status.Panel->GetText();
    MenuShot = TestScreen().CaptureScreen();
    // One Escape for each level: the sub-menu, the File menu and the menu bar. They come after the
    // capture because they remove what it shows.
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_ESCAPE);
  });
  TestScreen().KeyDown(VK_MENU);
  TestScreen().Key('F');
  TestScreen().KeyUp(VK_MENU);
  AppPump();
  ASSERT_FALSE(MenuShot.Empty());
  EXPECT_EQ(StatusText, "Opens /home/ada/forms/Form1.kvx");
  // The drop-down hangs below its bar entry, the sub-menu beside it.
  EXPECT_EQ(Drop.top, FormTop + GetSystemMetrics(SM_CYMENU));
  // Allows the sub-menu to overlap the right edge of the drop-down by up to 8 pixels.
  EXPECT_GE(Sub.left, Drop.right - 8);
  // The Save image sits in the gutter of its entry.
  POINT Icon{SaveItem.left + 14, (SaveItem.top + SaveItem.bottom) / 2};
  EXPECT_EQ(MenuShot.Pixel(Icon.x, Icon.y), ColorToRGB(IconBlue));

  // 2. A right click on the design surface: the context menu with Align open.
  TWinPicture ContextShot;
  POINT At = Surface->ClientToScreen(Point(170, 110));
  RECT Pop{}, AlignSub{};
  // Types the access key of "&Align". No other entry at the top level of this menu uses that
  // letter, so the key opens the sub-menu at once instead of moving between matches.
  Step([&] { TestScreen().TypeText("a"); });
  Step([&] {
    HWND P = MenuWindowOf(Context->GetHandle()), S = MenuWindowOf(Align->GetHandle());
    ASSERT_NE(P, nullptr);
    ASSERT_NE(S, nullptr);
    Pop = WindowRect(P);
    AlignSub = WindowRect(S);
    ContextShot = TestScreen().CaptureScreen();
    TestScreen().Key(VK_ESCAPE);
    TestScreen().Key(VK_ESCAPE);
  });
  TestScreen().MoveMouse(At);
  TestScreen().PressButton(wmbRight);
  // The context menu is asked for on the release of the right button, not on the press, so both
  // are needed.
  TestScreen().ReleaseButton(wmbRight);
  AppPump();
  ASSERT_FALSE(ContextShot.Empty());
  // The menu's corner is at the mouse only while the menu fits on the screen to the right of and
  // below that point, which limits where At may be.
  EXPECT_EQ(Pop.left, At.x);
  EXPECT_EQ(Pop.top, At.y);
  EXPECT_EQ(Context->GetPopupComponent(), Surface);

  // 3. The mouse rests on the Save tool button: its tooltip after the hint pause.
  POINT Over = SaveButton->ClientToScreen(Point(13, 13));
  TestScreen().MoveMouse(Over);
  // The first pump lets the button see the mouse, which starts the hint pause. The second, after
  // the time has been moved on, shows the tooltip.
  AppPump();
  TestAdvance(Application->GetHintPause());
  AppPump();
  THintWindow* Hint = Application->GetHintWindow();
  ASSERT_NE(Hint, nullptr);
  ASSERT_TRUE(Hint->IsHintShowing());
  EXPECT_EQ(Hint->GetCaption(), "Save (Ctrl+S)");
  RECT Tip = WindowRect(Hint->GetHandle());
  EXPECT_GT(Tip.top, Over.y);
  TWinPicture TipShot = TestScreen().CaptureScreen();
  // Three pixels in from the lower left corner is inside the tooltip's border and clear of its
  // text, so the background colour is expected there.
  EXPECT_EQ(TipShot.Pixel(Tip.left + 3, Tip.bottom - 3), ColorToRGB(clInfoBk));

  // One picture: the three states side by side, each cut to the same part of the screen.
  RECT Area = Frame;
  // Grows the frame's rectangle until it also holds the menus and the tooltip. Using one area for
  // the three shots keeps the form at the same place in each part of the picture.
  for (const RECT& R : {Drop, Sub, Pop, AlignSub, Tip}) UnionRect(&Area, &Area, &R);
  InflateRect(&Area, 18, 18);
  // The margin may reach past the left or top of the screen, where a screen shot has no pixels.
  Area.left = std::max<LONG>(Area.left, 0);
  Area.top = std::max<LONG>(Area.top, 0);
  const int Gap = 0;
  TWinPicture All;
  All.Width = 3 * Area.Width() + 2 * Gap;
  All.Height = Area.Height();
  All.Pixels.assign(static_cast<size_t>(All.Width * All.Height), 0xFFFFFFFF);
  int X = 0, N = 0;
  // The order of the shots sets both their place from left to right and the number in the file
  // name, from 1 for the main menu to 3 for the tooltip.
  for (const TWinPicture* Shot : {&MenuShot, &ContextShot, &TipShot}) {
    TWinPicture Part = Shot->Crop(Area);
    TestScreen().SaveArtifact(Part, "controls/look-menus-" + std::to_string(++N));
    Paste(All, Part, X, 0);
    X += Area.Width() + Gap;
  }
  SaveLookPicture(All, "controls/look-menus", "look-menus.png");
}

}  // namespace

DEFINE_CLASS(TLookPanel, "MenuLookTest") {}
DEFINE_CLASS(TLookToolButton, "MenuLookTest") {}
