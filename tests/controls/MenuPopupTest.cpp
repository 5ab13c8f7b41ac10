// Popup menus: a control's PopupMenu on a right click and from the context key (AutoPopup,
// PopupComponent, OnPopup), Popup(X, Y) returning after the chosen item ran, alignment, hints,
// items that free their menu, and owner-drawn items (images from the menu's image list, measuring
// and drawing events).

#include <gtest/gtest.h>
#include "MenuTestSupport.h"

#include "FormsTestSupport.h"
#include "controls/Menus.h"

#include <vector>

namespace {

struct TPopupSink {
  String Trace;
  TComponent* PopupComponentSeen = nullptr;
  void Add(const String& S) {
    if (!Trace.empty()) Trace += " ";
    Trace += S;
  }
  void Click(TObject* Sender) { Add(static_cast<TComponent*>(Sender)->GetName()); }
  void Popped(TObject* Sender) {
    Add("popup");
    PopupComponentSeen = static_cast<TPopupMenu*>(Sender)->GetPopupComponent();
  }
};

// An item whose class decides what a click does.
class TOwnClickItem : public TMenuItem {
  DECLARE_CLASS(TOwnClickItem, TMenuItem)
 public:
  explicit TOwnClickItem(TComponent* AOwner) : TMenuItem(AOwner) {}
  void Click() override { ++Clicks; }
  static inline int Clicks = 0;
};

class MenuPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = NewTestForm(400, 300);
    Box = TFormTestBox::Create(Form);
    Box->SetName("Box");
    Box->SetParent(Form);
    Box->SetBounds(20, 20, 150, 80);
    Menu = TPopupMenu::Create(Form);
    Menu->SetName("PopupMenu1");
    Menu->SetOnPopup(TNotifyEvent::Bind<&TPopupSink::Popped>(&Sink));
    Cut = AddItem(Menu->GetItems(), "Cut1", "Cu&t");
    Cut->SetHint("Cut|Moves the selection to the clipboard");
    Copy = AddItem(Menu->GetItems(), "Copy1", "&Copy");
    AddItem(Menu->GetItems(), "N1", "-");
    Align = AddItem(Menu->GetItems(), "Align1", "&Align");
    AddItem(Align, "Left1", "&Left");
    AddItem(Align, "Right1", "&Right");
    Box->SetPopupMenu(Menu);
    Form->Show();
    Box->SetFocus();
    AppPump();
  }
  void TearDown() override {
    if (Form) Form->Free();
    TestScreen().ClearSteps();
  }

  TMenuItem* AddItem(TMenuItem* AParent, const String& AName, const String& ACaption) {
    TMenuItem* I = TMenuItem::Create(Form);
    I->SetName(AName);
    I->SetCaption(ACaption);
    I->SetOnClick(TNotifyEvent::Bind<&TPopupSink::Click>(&Sink));
    AParent->Add(I);
    return I;
  }
  static void Step(std::function<void()> AStep) { TestScreen().PushStep(std::move(AStep)); }
  static RECT ItemRect(TMenuItem* AItem) {
    RECT R{};
    EXPECT_TRUE(GetMenuItemRect(nullptr, AItem->GetParent()->GetHandle(),
                                static_cast<UINT>(AItem->GetMenuIndex()), &R))
        << AItem->GetName() << " does not show";
    return R;
  }
  static POINT Center(const RECT& R) {
    return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  static void ClickAt(POINT AScreen, TWinMouseButton AButton = wmbLeft) {
    TestScreen().MoveMouse(AScreen);
    TestScreen().PressButton(AButton);
    TestScreen().ReleaseButton(AButton);
  }
  static RECT WindowRect(HWND AWnd) {
    RECT R{};
    GetWindowRect(AWnd, &R);
    return R;
  }

  TPopupSink Sink;
  TForm* Form = nullptr;
  TFormTestBox* Box = nullptr;
  TPopupMenu* Menu = nullptr;
  TMenuItem *Cut = nullptr, *Copy = nullptr, *Align = nullptr;
};

TEST_F(MenuPopupTest, ARightClickPopsTheControlsMenuUpAtThePoint) {
  POINT At = Box->ClientToScreen(Point(30, 25));
  RECT Shown{};
  Step([&] {
    HWND M = MenuWindowOf(Menu->GetHandle());
    ASSERT_NE(M, nullptr);
    Shown = WindowRect(M);
    ClickAt(Center(ItemRect(Copy)));
  });
  ClickAt(At, wmbRight);
  AppPump();
  EXPECT_EQ(Sink.Trace, "popup Copy1");
  EXPECT_EQ(Sink.PopupComponentSeen, Box);
  EXPECT_EQ(Menu->GetPopupComponent(), Box);
  EXPECT_EQ(Shown.left, At.x);
  EXPECT_EQ(Shown.top, At.y);
  EXPECT_EQ(Menu->GetPopupPoint(), At);
  EXPECT_EQ(TestScreen().PendingSteps(), 0u);
  // Into a sub-menu with the keyboard; the parent's OnClick tells that it opens.
  Sink.Trace.clear();
  Step([&] { TestScreen().TypeText("a"); });
  Step([&] {
    EXPECT_NE(MenuWindowOf(Align->GetHandle()), nullptr);
    TestScreen().TypeText("r");
  });
  ClickAt(At, wmbRight);
  AppPump();
  EXPECT_EQ(Sink.Trace, "popup Align1 Right1");
  // Escape closes it and runs nothing; a click outside too.
  Sink.Trace.clear();
  Step([&] { TestScreen().Key(VK_ESCAPE); });
  ClickAt(At, wmbRight);
  AppPump();
  Step([&] { ClickAt(Form->ClientToScreen(Point(300, 250))); });
  ClickAt(At, wmbRight);
  AppPump();
  EXPECT_EQ(Sink.Trace, "popup popup");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuPopupTest, TheContextKeyPopsItUpAtTheControl) {
  RECT Shown{};
  Step([&] {
    HWND M = MenuWindowOf(Menu->GetHandle());
    ASSERT_NE(M, nullptr);
    Shown = WindowRect(M);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RETURN);
  });
  TestScreen().Key(VK_APPS);
  AppPump();
  EXPECT_EQ(Sink.Trace, "popup Cut1");
  POINT Origin = Box->ClientToScreen(Point(0, 0));
  EXPECT_EQ(Shown.left, Origin.x);
  EXPECT_EQ(Shown.top, Origin.y);
}

TEST_F(MenuPopupTest, WithoutAutoPopupTheProgramPopsItUpItself) {
  Menu->SetAutoPopup(false);
  ClickAt(Box->ClientToScreen(Point(30, 25)), wmbRight);
  AppPump();
  EXPECT_EQ(Sink.Trace, "");
  EXPECT_EQ(MenuWindowOf(Menu->GetHandle()), nullptr);
  // Popup returns once the menu closed and the chosen item ran.
  Step([&] {
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_DOWN);
    TestScreen().Key(VK_RETURN);
  });
  Menu->Popup(600, 500);
  EXPECT_EQ(Sink.Trace, "popup Copy1");
  // Nothing of the menu's window is left behind.
  for (HWND Wnd = GetTopWindow(nullptr); Wnd; Wnd = GetWindow(Wnd, GW_HWNDNEXT)) {
    char Name[32] = {};
    GetClassName(Wnd, Name, sizeof(Name));
    EXPECT_NE(String(Name), "TPopupList");
  }
  // Alignment places the menu against the point.
  struct TAlignCase {
    TPopupAlignment Alignment;
    int Dx;  // where the point is: 0 left edge, 1 right edge, 2 centre
  };
  for (TAlignCase C : {TAlignCase{paLeft, 0}, TAlignCase{paRight, 1}, TAlignCase{paCenter, 2}}) {
    Menu->SetAlignment(C.Alignment);
    RECT Shown{};
    Step([&] {
      Shown = WindowRect(MenuWindowOf(Menu->GetHandle()));
      TestScreen().Key(VK_ESCAPE);
    });
    Menu->Popup(600, 500);
    int X = C.Dx == 0 ? Shown.left : C.Dx == 1 ? Shown.right : (Shown.left + Shown.right) / 2;
    EXPECT_LE(std::abs(X - 600), 1) << C.Alignment;
    EXPECT_EQ(Shown.top, 500);
  }
  // A menu made by a program without owner, with items of a class of its own (as a designer's
  // context menu): the chosen item's Click override runs.
  TPopupMenu* Loose = TPopupMenu::Create(nullptr);
  Loose->GetItems()->Add({TMenuItem::Create(nullptr), TOwnClickItem::Create(nullptr)});
  Loose->GetItems()->GetItems(1)->SetCaption("&Select All");
  Sink.Trace.clear();
  TOwnClickItem::Clicks = 0;
  Step([&] { TestScreen().TypeText("s"); });
  Loose->Popup(100, 100);
  EXPECT_EQ(TOwnClickItem::Clicks, 1);
  Loose->Free();
}

TEST_F(MenuPopupTest, HintsAndItemsThatFreeTheirMenu) {
  String Seen;
  Step([&] { TestScreen().Key(VK_DOWN); });
  Step([&] {
    Seen = Application->GetHint();
    TestScreen().Key(VK_ESCAPE);
  });
  Menu->Popup(300, 300);
  EXPECT_EQ(Seen, "Moves the selection to the clipboard");
  EXPECT_EQ(Application->GetHint(), "");
  // An item whose click frees the menu (and so itself): Popup returns cleanly.
  struct TFreer {
    static void Click(void*, TObject* Sender) {
      static_cast<TMenuItem*>(Sender)->GetParentMenu()->Free();
    }
  };
  Copy->SetOnClick(TNotifyEvent::Bind(&TFreer::Click, nullptr));
  Step([&] { TestScreen().TypeText("c"); });
  Menu->Popup(300, 300);
  EXPECT_EQ(Box->GetPopupMenu(), nullptr);
  EXPECT_EQ(Form->FindComponent("PopupMenu1"), nullptr);
  // A freed popup component is forgotten.
  TPopupMenu* Other = TPopupMenu::Create(Form);
  TFormTestBox* Gone = TFormTestBox::Create(nullptr);
  Other->SetPopupComponent(Gone);
  Gone->Free();
  EXPECT_EQ(Other->GetPopupComponent(), nullptr);
}

// [SECTION] Owner drawing
// -----------------------------------------------------------------------------

struct TDrawSink {
  String Trace;
  void Measure(TObject*, TCanvas*, Integer&, Integer& Height) { Height = 40; }
  void Draw(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
    Trace += static_cast<TComponent*>(Sender)->GetName() + (State.Contains(odSelected) ? "+" : "-");
    ACanvas->GetBrush()->SetColor(clLime);
    ACanvas->FillRect(ARect);
  }
};

TEST_F(MenuPopupTest, OwnerDrawnItemsShowTheMenusImagesAndTheirEvents) {
  TImageList* Images = TImageList::Create(Form);
  for (TColor C : {TColor(clRed), TColor(clBlue)}) {
    TBitmap* B = TBitmap::Create(16, 16);
    B->GetCanvas()->GetBrush()->SetColor(C);
    B->GetCanvas()->FillRect(Rect(0, 0, 16, 16));
    Images->Add(B, nullptr);
    B->Free();
  }
  Cut->SetImageIndex(0);
  Copy->SetImageIndex(1);
  Align->SetImageIndex(7);  // beyond the images: none
  TDrawSink Draw;
  TMenuItem* Tall = AddItem(Menu->GetItems(), "Tall1", "&Tall");
  Tall->SetOnMeasureItem(TMenuMeasureItemEvent::Bind<&TDrawSink::Measure>(&Draw));
  Tall->SetOnAdvancedDrawItem(TAdvancedMenuDrawItemEvent::Bind<&TDrawSink::Draw>(&Draw));
  Menu->SetImages(Images);
  EXPECT_TRUE(Cut->IsOwnerDraw());
  EXPECT_FALSE(Menu->GetItems()->GetItems(2)->IsOwnerDraw());  // the separator
  HMENU H = Menu->GetHandle();
  EXPECT_NE(GetMenuState(H, 0, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
  TWinPicture Shot;
  RECT Window{}, CutR{}, CopyR{}, AlignR{}, TallR{};
  Step([&] { TestScreen().Key(VK_UP); });  // Tall highlighted
  Step([&] {
    HWND M = MenuWindowOf(H);
    ASSERT_NE(M, nullptr);
    Window = WindowRect(M);
    CutR = ItemRect(Cut);
    CopyR = ItemRect(Copy);
    AlignR = ItemRect(Align);
    TallR = ItemRect(Tall);
    Shot = TestScreen().Capture(M);
    TestScreen().Key(VK_ESCAPE);
  });
  Menu->Popup(200, 150);
  ASSERT_FALSE(Shot.Empty());
  TestScreen().SaveArtifact(Shot, "controls/menu-owner-drawn");
  auto GutterCenter = [&](const RECT& R) {
    return POINT{R.left - Window.left + 14, (R.top + R.bottom) / 2 - Window.top};
  };
  // The images sit in the gutter; an index beyond the images shows nothing there.
  POINT P = GutterCenter(CutR);
  EXPECT_EQ(Shot.Pixel(P.x, P.y), ColorToRGB(clRed));
  P = GutterCenter(CopyR);
  EXPECT_EQ(Shot.Pixel(P.x, P.y), ColorToRGB(clBlue));
  P = GutterCenter(AlignR);
  EXPECT_EQ(Shot.Pixel(P.x, P.y), GetSysColor(COLOR_MENU));
  // The caption is drawn after the gutter, the sub-menu arrow at the right.
  RECT Text{AlignR.left - Window.left + 34, AlignR.top - Window.top + 4,
            AlignR.left - Window.left + 70, AlignR.bottom - Window.top - 4};
  int Dark = 0;
  for (int Y = Text.top; Y < Text.bottom; ++Y)
    for (int X = Text.left; X < Text.right; ++X) Dark += GetRValue(Shot.Pixel(X, Y)) < 0x60;
  EXPECT_GT(Dark, 10);
  // The measuring event's height; the drawing event saw the highlight.
  EXPECT_EQ(TallR.bottom - TallR.top, 40);
  EXPECT_NE(Draw.Trace.find("Tall1+"), String::npos) << Draw.Trace;
  P = Center(TallR);
  EXPECT_EQ(Shot.Pixel(P.x - Window.left, P.y - Window.top), ColorToRGB(clLime));
  // Without images and events the items are the window system's again; the images are watched.
  Images->Free();
  EXPECT_EQ(Menu->GetImages(), nullptr);
  EXPECT_EQ(GetMenuState(H, 0, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
  EXPECT_NE(GetMenuState(H, 4, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
}

}  // namespace

DEFINE_CLASS(TOwnClickItem, "MenuPopupTest") {}
