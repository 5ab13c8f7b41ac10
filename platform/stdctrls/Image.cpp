// Images: TCustomImage and TImage.

#include "stdctrls/Image.h"

#include "stdctrls/Panel.h"

#include "controls/Menus.h"
#include "graphics/Bitmap.h"

// Keeps one picture and funnels its change notices, and each changed layout or transparency
// property, through PictureChanged. That method resizes the control, passes the transparency on to
// the graphic, decides csOpaque and invalidates. Paint later draws into the rectangle DestRect
// computes from the current flags and sizes. FPicture has to exist for nearly every method here,
// as they read it without a null test.
TCustomImage::TCustomImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FWidth = 105;
  FHeight = 105;
  FPicture = TPicture::Create();
  FPicture->SetOwner(this);
  FPicture->SetOnChange(TNotifyEvent::Bind<&TCustomImage::PictureChanged>(this));
}

// The picture is freed after the inherited teardown, so an override such as CanAutoSize still
// finds FPicture if it is called from there.
void TCustomImage::Destroy() {
  inherited::Destroy();
  FreeAndNil(FPicture);
}

TCanvas* TCustomImage::GetCanvas() {
  if (!FPicture->GetGraphic()) {
    TBitmap* B = FPicture->GetBitmap();
    // A bitmap made on demand takes the control's current size, 105 by 105 if nothing changed it.
    // A later resize of the control does not come back here to resize the bitmap.
    B->SetSize(FWidth, FHeight);
  }
  if (auto* B = dynamic_cast<TBitmap*>(FPicture->GetGraphic())) return B->GetCanvas();
  throw EInvalidOperation("Can only modify an image if it contains a bitmap");
}

void TCustomImage::SetCenter(bool AValue) {
  if (FCenter == AValue) return;
  FCenter = AValue;
  PictureChanged(this);
}

void TCustomImage::SetStretch(bool AValue) {
  if (FStretch == AValue) return;
  FStretch = AValue;
  // A plain repaint would not do: stretching a 50 by 50 picture over a 105 by 105 control makes it
  // cover the parent, so csOpaque must be worked out again.
  PictureChanged(this);
}

void TCustomImage::SetProportional(bool AValue) {
  if (FProportional == AValue) return;
  FProportional = AValue;
  PictureChanged(this);
}

void TCustomImage::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  PictureChanged(this);
}

void TCustomImage::SetAutoSize(bool AValue) {
  inherited::SetAutoSize(AValue);
  if (AValue) PictureChanged(this);
}

bool TCustomImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  Integer W = FPicture->GetWidth(), H = FPicture->GetHeight();
  // An empty picture leaves a designed image where it is, so that it can still be seen.
  if (IsDesigning() && (W <= 0 || H <= 0)) return true;
  TAlign A = GetAlign();
  // An alTop image takes only the picture's height, since its width belongs to the alignment;
  // alClient takes neither.
  if (A == alNone || A == alLeft || A == alRight) NewWidth = W;
  if (A == alNone || A == alTop || A == alBottom) NewHeight = H;
  return true;
}

TRect TCustomImage::DestRect() const {
  Integer W = FPicture->GetWidth(), H = FPicture->GetHeight();
  Integer CW = FWidth, CH = FHeight;
  if (FStretch || (FProportional && (W > CW || H > CH))) {
    if (FProportional && W > 0 && H > 0) {
      // The side that limits first decides the scale.
      if (static_cast<Int64>(W) * CH >= static_cast<Int64>(H) * CW) {
        // A 400 by 200 picture in a 100 by 100 control gives 400 * 100 >= 200 * 100, so width
        // limits: H = 200 * 100 / 400 = 50. H is computed before W is overwritten, and Int64 keeps
        // the products from overflowing.
        H = static_cast<Integer>(static_cast<Int64>(H) * CW / W);
        W = CW;
      } else {
        W = static_cast<Integer>(static_cast<Int64>(W) * CH / H);
        H = CH;
      }
    } else {
      // Also reached by a proportional picture with an empty side, which keeps the divisions above
      // away from zero.
      W = CW;
      H = CH;
    }
  }
  TRect R = Rect(0, 0, W, H);
  // A picture larger than the control gets a negative origin: 140 wide in 100 starts at -20,
  // cutting 20 from each side.
  if (FCenter) R = Bounds((CW - W) / 2, (CH - H) / 2, W, H);
  return R;
}

void TCustomImage::PictureChanged(TObject*) {
  if (GetAutoSize() && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0) AdjustSize();
  TGraphic* G = FPicture->GetGraphic();
  if (G && G->GetTransparent() != FTransparent) {
    // Comes back here through the picture's change notice.
    G->SetTransparent(FTransparent);
    return;
  }
  // The image covers its parent's background only where an opaque picture fills it.
  TRect D = DestRect();
  bool Opaque = G && !G->GetEmpty() && !FTransparent && D.left <= 0 && D.top <= 0 &&
                D.right >= FWidth && D.bottom >= FHeight;
  Opaque ? FControlStyle.Include(csOpaque) : FControlStyle.Exclude(csOpaque);
  Invalidate();
}

void TCustomImage::Paint() {
  // The qualified call is needed: this class's own GetCanvas returns the picture's bitmap canvas
  // and would create a bitmap for an empty picture.
  TCanvas* C = TGraphicControl::GetCanvas();
  TGraphic* G = FPicture->GetGraphic();
  if (G && !G->GetEmpty()) {
    C->StretchDraw(DestRect(), G);
  } else if (IsDesigning()) {
    TPen* Pen = C->GetPen();
    Pen->SetColor(clBlack);
    Pen->SetStyle(psDash);
    C->GetBrush()->SetStyle(bsClear);
    C->Rectangle(0, 0, FWidth, FHeight);
    // Dash and clear are put back to solid so that they do not carry over to later drawing on this
    // canvas.
    Pen->SetStyle(psSolid);
    C->GetBrush()->SetStyle(bsSolid);
  }
}

REGISTER_CLASS(TCustomImage, "ExtCtrls") {}

REGISTER_CLASS(TImage, "ExtCtrls") {
  PublishControlProperties(B, {"Align", "Anchors"});
  PublishControlProperties(B, {"AutoSize"});
  B.Property("Center", TypeInfo(Boolean), &TCustomImage::GetCenter, &TCustomImage::SetCenter)
      .Default(0);
  PublishControlProperties(B, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"});
  B.Property("IncrementalDisplay", TypeInfo(Boolean), &TCustomImage::GetIncrementalDisplay,
             &TCustomImage::SetIncrementalDisplay)
      .Default(0);
  PublishControlProperties(B, {"ParentShowHint"});
  B.Property("Picture", &TCustomImage::GetPicture, &TCustomImage::SetPicture);
  PublishControlProperties(B, {"PopupMenu"});
  B.Property("Proportional", TypeInfo(Boolean), &TCustomImage::GetProportional,
             &TCustomImage::SetProportional)
      .Default(0);
  PublishControlProperties(B, {"ShowHint"});
  B.Property("Stretch", TypeInfo(Boolean), &TCustomImage::GetStretch, &TCustomImage::SetStretch)
      .Default(0);
  B.Property("Transparent", TypeInfo(Boolean), &TCustomImage::GetTransparent,
             &TCustomImage::SetTransparent)
      .Default(0);
  PublishControlProperties(
      B, {"Visible", "StyleElements", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
          "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
          "OnMouseUp", "OnStartDrag"});
}
