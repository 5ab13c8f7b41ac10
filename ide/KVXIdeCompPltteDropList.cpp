// The component palette's drop-down list: the classes of the active page that found no button,
// in an owner-drawn popup menu that looks like the strip.

#include "ide/KVXIdeCompPltte.h"

// Fills a popup menu with the active page's items from index FComponentButtonCount on, opens it
// below the strip's last button and paints its entries with the strip's own button frame. Each
// entry carries its page item: the click handler passes it to SetSelectedItem, and the painter
// compares it with FSelectedItem to draw the chosen class pressed. The menu object is kept between
// showings, but its entries are made again each time and so follow the current layout.
void TKVXComponentPalette::ShowDropList() {
  if (!FActivePage || FButtons.empty()) return;
  if (!FDropList) FDropList = TPopupMenu::Create(nullptr);
  FDropList->GetItems()->Clear();
  FDropList->SetImages(FImages);
  FDropList->SetOwnerDraw(true);
  // The strip's buttons hold items 0 to FComponentButtonCount - 1: with 10 classes and 6 buttons,
  // the list gets items 6 to 9.
  for (Integer I = FComponentButtonCount; I < FActivePage->Count(); ++I) {
    TKVXCompPalettePageItem* Item = FActivePage->GetItems(I);
    String Caption = Item->GetCaption();
    if (FOnGetDropItemCaption) FOnGetDropItemCaption(this, Item, Caption);
    TDropListMenuItem* M = TDropListMenuItem::Create(nullptr);
    M->SetCaption(Caption);
    M->SetImageIndex(Item->GetImageIndex());
    M->PageItem = Item;
    M->SetOnAdvancedDrawItem(
        TAdvancedMenuDrawItemEvent::Bind<&TKVXComponentPalette::DrawDropItem>(this));
    M->SetOnClick(TNotifyEvent::Bind<&TKVXComponentPalette::DropItemClick>(this));
    FDropList->GetItems()->Add(M);
  }
  const TRect& Last = FButtons.back().Bounds;
  const TPoint P = ClientToScreen(TPoint{Last.left, Last.bottom});
  FDropList->Popup(P.x, P.y);
  UpdateHotButton(true, false);
}

void TKVXComponentPalette::DropItemClick(TObject* Sender) {
  if (auto* M = dynamic_cast<TDropListMenuItem*>(Sender)) SetSelectedItem(M->PageItem);
}

void TKVXComponentPalette::DrawDropItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect,
                                        TOwnerDrawState AState) {
  auto* M = dynamic_cast<TDropListMenuItem*>(Sender);
  if (!M) return;
  TKVXCompPalettePageItem* Item = M->PageItem;
  DrawButtonFrame(ACanvas, ARect, Item && Item == FSelectedItem, AState.Contains(odSelected), true,
                  true);
  Integer TextLeft = ARect.left + 2;
  if (HasUsableImage(Item)) {
    // The gap above the image is also used to its left: a row 28 high with 24 x 24 images gives 2,
    // so the text starts 2 + 2 + 24 = 28 from the row's left edge.
    const Integer Margin = (ARect.Height() - FImages->GetHeight()) / 2;
    FImages->Draw(ACanvas, ARect.left + Margin, ARect.top + Margin, Item->GetImageIndex(),
                  GetEnabled());
    TextLeft += Margin + FImages->GetWidth();
  }
  // A clear brush keeps the text output from painting a background over the frame drawn above.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->TextRect(ARect, TextLeft, ARect.top + (ARect.Height() - ACanvas->TextHeight("Wg")) / 2,
                    M->GetCaption());
}
