// Compressed pictures: PNG, JPEG and GIF files, decoded by the image codecs of the display
// library, kept as their original bytes (saved unchanged) and drawn from their decoded pixels.
#pragma once

#include "graphics/Graphic.h"

#include <algorithm>

// The common part: the file's bytes and the decoded picture.
class TCodecImage : public TGraphic {
  DECLARE_CLASS(TCodecImage, TGraphic)
 public:
  TCodecImage();
  void Destroy() override;

  // Another picture of the same class is copied; any other graphic is drawn onto a picture of its
  // size (transparent pixels stay transparent) and encoded anew.
  void Assign(TPersistent* ASource) override;

  // TGraphic overrides
  bool GetEmpty() const override;
  Integer GetWidth() const override;
  Integer GetHeight() const override;
  // Resizes the decoded picture, keeping the pixels that stay inside; the file is encoded anew on
  // the next save.
  void SetWidth(Integer AValue) override { SetSize(AValue, GetHeight()); }
  void SetHeight(Integer AValue) override { SetSize(GetWidth(), AValue); }
  void SetSize(Integer AWidth, Integer AHeight) override;
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  // Raises EInvalidGraphic ("<format> image is not valid") and keeps the old picture when the
  // data cannot be decoded.
  void LoadFromStream(TStream* AStream) override;
  // The original bytes when unchanged, otherwise a new encoding (EInvalidGraphicOperation for a
  // format that cannot be written).
  void SaveToStream(TStream* AStream) override;

  // The decoded pixels: 32 bits with straight alpha (afDefined) when the picture has
  // transparency. Owned by the picture; after drawing on it, call SetModified(true) so that the
  // next save encodes it.
  TBitmap* GetBitmap() const { return FBitmap; }
  const TBytes& GetData() const { return FData; }

 protected:
  // The format's name for messages and its codec name ("png", "jpg", "gif").
  virtual const char* FormatName() const = 0;
  virtual const char* CodecName() const = 0;
  virtual bool CanEncode() const { return true; }
  // The bytes of one file from the stream's position; the default takes the rest of the stream.
  virtual TBytes ReadFile(TStream* AStream);
  void TakeData(TBytes AData);

  TBitmap* FBitmap = nullptr;
  TBytes FData;
  bool FDirty = false;  // the pixels changed since FData was read or made

 private:
  void BitmapChanged(TObject* Sender);
  bool FTaking = false;
};

class TPngImage : public TCodecImage {
  DECLARE_CLASS(TPngImage, TCodecImage)
 public:
  TPngImage() = default;

 protected:
  const char* FormatName() const override { return "PNG"; }
  const char* CodecName() const override { return "png"; }
  // Reads the chunks up to and including IEND.
  TBytes ReadFile(TStream* AStream) override;
};

class TJPEGImage : public TCodecImage {
  DECLARE_CLASS(TJPEGImage, TCodecImage)
 public:
  TJPEGImage() = default;
  // 1..100, used when the picture is encoded anew.
  Integer GetCompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(Integer AValue) { FCompressionQuality = std::clamp(AValue, 1, 100); }
  // A 32-bit length, then the file, as the framework's JPEG pictures are stored in streams.
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;

 protected:
  const char* FormatName() const override { return "JPEG"; }
  const char* CodecName() const override { return "jpg"; }

 private:
  Integer FCompressionQuality = 90;
};

class TGIFImage : public TCodecImage {
  DECLARE_CLASS(TGIFImage, TCodecImage)
 public:
  TGIFImage() = default;

 protected:
  const char* FormatName() const override { return "GIF"; }
  const char* CodecName() const override { return "gif"; }
  // The codecs read GIF files but do not write them.
  bool CanEncode() const override { return false; }
};
