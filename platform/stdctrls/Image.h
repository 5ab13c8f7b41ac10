// Images: TCustomImage and TImage, a graphic control that shows a picture (any graphic the
// picture class knows) at its own size, stretched, proportionally scaled or centred.
#pragma once

#include "controls/Controls.h"
#include "graphics/Graphic.h"

// Every change of the picture, including drawing on the bitmap it holds through Canvas, repaints
// the image. An empty image shows a dashed outline at design time.
class TCustomImage : public TGraphicControl {
  DECLARE_CLASS(TCustomImage, TGraphicControl)
 public:
  explicit TCustomImage(TComponent* AOwner);
  void Destroy() override;

  // TControl overrides
  void SetAutoSize(bool AValue) override;
  // The picture's size on the sides the alignment leaves free.
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;

  TPicture* GetPicture() const { return FPicture; }
  // Copies the picture (or graphic) given.
  void SetPicture(TPicture* AValue) { FPicture->Assign(AValue); }
  // The canvas of the bitmap the picture holds, made of the image's size when the picture is
  // empty. Raises EInvalidOperation ("Can only modify an image if it contains a bitmap") when
  // the picture holds another kind of graphic. This is not the canvas the image paints with.
  TCanvas* GetCanvas();

  bool GetCenter() const { return FCenter; }
  void SetCenter(bool AValue);
  bool GetStretch() const { return FStretch; }
  void SetStretch(bool AValue);
  // Scales a picture that is too large down, keeping its proportions; with Stretch it also
  // scales a small one up.
  bool GetProportional() const { return FProportional; }
  void SetProportional(bool AValue);
  // The picture's transparent parts show what lies behind the image.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  // Kept for the stream: pictures here are always read whole before they show.
  bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool AValue) { FIncrementalDisplay = AValue; }
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

 protected:
  ~TCustomImage() override = default;
  // TGraphicControl overrides
  void Paint() override;
  // The picture changed: size, transparency, opacity and a repaint follow.
  virtual void PictureChanged(TObject* Sender);

 private:
  TPicture* FPicture = nullptr;
  bool FCenter : 1 = false;
  bool FStretch : 1 = false;
  bool FProportional : 1 = false;
  bool FTransparent : 1 = false;
  bool FIncrementalDisplay : 1 = false;
};

class TImage : public TCustomImage {
  DECLARE_CLASS(TImage, TCustomImage)
 public:
  explicit TImage(TComponent* AOwner) : TCustomImage(AOwner) {}

 protected:
  ~TImage() override = default;
};
