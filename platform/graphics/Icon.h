// TIcon: an icon file (one or more images with masks), drawn transparently.
#pragma once

#include "graphics/Graphic.h"

class TIcon : public TGraphic {
  DECLARE_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  void Destroy() override;

  // Icons; bitmaps become an icon whose transparent pixels (when the bitmap is transparent) are
  // masked out.
  void Assign(TPersistent* ASource) override;

  // TGraphic overrides
  bool GetEmpty() const override;
  Integer GetWidth() const override;
  Integer GetHeight() const override;
  // The size of an icon is its image's: changing it raises EInvalidGraphicOperation ("Cannot
  // change the size of an icon"); an empty icon takes the size it should pick from a file.
  void SetWidth(Integer AValue) override;
  void SetHeight(Integer AValue) override;
  bool GetTransparent() const override { return true; }
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  // ICO files with BMP or PNG images; the image nearest to the requested size (32 x 32 unless
  // set) is shown, and the whole file is kept for saving. Raises EInvalidGraphic ("Icon image is
  // not valid") and keeps the old icon for anything else.
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  // An icon handle made from the shown image, owned by the icon.
  HICON GetHandle();
  // Takes the image of an icon handle, which stays the caller's.
  void SetHandle(HICON AValue);
  // Gives the handle away (the caller destroys it); the icon keeps its image.
  HICON ReleaseHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  // The shown image as a 32-bit bitmap with straight alpha (afDefined); owned by the icon.
  TBitmap* GetImage() const { return FImage; }

 private:
  void TakeFile(TBytes AData);
  void DropHandle();
  TBitmap* FImage = nullptr;
  TBytes FData;  // the icon file as loaded or made
  HICON FHandle = nullptr;
  Integer FRequestedWidth = 32;
  Integer FRequestedHeight = 32;
};
