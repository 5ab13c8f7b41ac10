// Image lists: many small pictures of one size with their masks, drawn by index in normal,
// selected, focused and disabled styles, and the change links that tell their users about changes.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Icon.h"

#include <vector>

// The position of an image in an image list; -1 for none. A type of its own, so that editors can
// offer the list's images.
using TImageIndex = Integer;
DECLARE_TYPEINFO(TImageIndex);

class TCustomImageList;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
DECLARE_TYPEINFO(TDrawingStyle);
enum TImageType { itImage, itMask };
DECLARE_TYPEINFO(TImageType);
enum TColorDepth { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
DECLARE_TYPEINFO(TColorDepth);

DECLARE_EXCEPTION(EInvalidImageList, Exception);

// A user's subscription to an image list's changes: the list calls Change after every change of
// its images or their size. The link unregisters itself when freed; the list clears Sender when
// it goes first.
class TChangeLink : public TObject {
  DECLARE_CLASS(TChangeLink, TObject)
 public:
  TChangeLink() = default;
  void Destroy() override;

  virtual void Change();
  TCustomImageList* GetSender() const { return FSender; }
  void SetSender(TCustomImageList* AValue) { FSender = AValue; }
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

 private:
  TCustomImageList* FSender = nullptr;
  TNotifyEvent FOnChange;
};

class TCustomImageList : public TComponent {
  DECLARE_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  void Destroy() override;

  // Image lists: images, size and drawing properties.
  void Assign(TPersistent* ASource) override;
  // The images as the binary property "Bitmap" (the layout of docs/graphics.md).
  void DefineProperties(TFiler* AFiler) override;
  void ReadData(TStream* AStream);
  void WriteData(TStream* AStream);

  // [Images]

  Integer GetCount() const { return static_cast<Integer>(FImages.size()); }
  // Adds every image of a strip (a bitmap as wide as a multiple of Width): transparent where
  // AMask (a black-and-white bitmap of the same size, nil for none) is white. Returns the index
  // of the first image added. Raises EInvalidImageList ("Invalid image size") when the bitmap is
  // smaller than one image.
  Integer Add(TBitmap* AImage, TBitmap* AMask);
  // Transparent where the image has AMaskColor (clDefault: the colour of its bottom-left pixel).
  Integer AddMasked(TBitmap* AImage, TColor AMaskColor);
  Integer AddIcon(TIcon* AIcon);
  // Adds image AIndex of another list (of any size: stretched to this list's size).
  Integer AddImage(TCustomImageList* AValue, Integer AIndex);
  void AddImages(TCustomImageList* AValue);
  void Insert(Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  void InsertMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor);
  void Replace(Integer AIndex, TBitmap* AImage, TBitmap* AMask);
  void ReplaceMasked(Integer AIndex, TBitmap* AImage, TColor AMaskColor);
  // Index errors raise EInvalidImageList ("Image list index %d out of bounds") and change nothing.
  void Delete(Integer AIndex);
  void Move(Integer ACurIndex, Integer ANewIndex);
  void Clear();
  // Draws image AIndex onto ABitmap, which takes the list's size (transparent parts in the
  // bitmap's brush colour).
  void GetBitmap(Integer AIndex, TBitmap* ABitmap);
  // The pixels of an image, 0xAARRGGBB, Width * Height values (alpha 0: transparent).
  std::vector<uint32_t> GetImagePixels(Integer AIndex) const;

  // [Drawing]

  // Draws in DrawingStyle and ImageType; a disabled image is drawn grey and faded. Indexes out of
  // range draw nothing.
  void Draw(TCanvas* ACanvas, Integer AX, Integer AY, Integer AIndex, bool AEnabled = true);
  void Draw(TCanvas* ACanvas, Integer AX, Integer AY, Integer AIndex, TDrawingStyle ADrawingStyle,
            TImageType AImageType, bool AEnabled = true);
  void DrawOverlay(TCanvas* ACanvas, Integer AX, Integer AY, Integer AImageIndex, Integer AOverlay,
                   bool AEnabled = true);
  // Up to four images drawn over others by DrawOverlay (0..3); false for a bad index.
  bool Overlay(Integer AImageIndex, Integer AOverlay);

  // [Changes]

  void RegisterChanges(TChangeLink* AValue);
  void UnRegisterChanges(TChangeLink* AValue);
  // Changes inside are told once, at the outermost EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

  // [Properties]

  Integer GetWidth() const { return FWidth; }
  // A new size clears the images (they no longer fit); values below 1 raise EInvalidImageList.
  void SetWidth(Integer AValue) { SetSize(AValue, FHeight); }
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer AValue) { SetSize(FWidth, AValue); }
  void SetSize(Integer AWidth, Integer AHeight);
  Integer GetAllocBy() const { return FAllocBy; }
  void SetAllocBy(Integer AValue) { FAllocBy = AValue > 0 ? AValue : 1; }
  TColor GetBkColor() const { return FBkColor; }
  void SetBkColor(TColor AValue);
  TColor GetBlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor AValue) { FBlendColor = AValue; }
  TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle AValue);
  TImageType GetImageType() const { return FImageType; }
  void SetImageType(TImageType AValue);
  bool GetMasked() const { return FMasked; }
  // An unmasked list draws its images opaque.
  void SetMasked(bool AValue);
  bool GetShareImages() const { return FShareImages; }
  void SetShareImages(bool AValue) { FShareImages = AValue; }
  TColorDepth GetColorDepth() const { return FColorDepth; }
  void SetColorDepth(TColorDepth AValue) { FColorDepth = AValue; }
  // There is no window-system image list: the images live here.
  bool HandleAllocated() const { return false; }

 protected:
  virtual void Change();

 private:
  using TImage = std::vector<uint32_t>;  // Width * Height pixels, 0xAARRGGBB
  void CheckIndex(Integer AIndex, bool AllowEnd = false) const;
  // Cuts a strip into images; AMaskOf tells per pixel of the strip whether it is transparent.
  template <class F>
  std::vector<TImage> Slice(TBitmap* AImage, F AMaskOf) const;
  std::vector<TImage> SliceMasked(TBitmap* AImage, TBitmap* AMask) const;
  std::vector<TImage> SliceColor(TBitmap* AImage, TColor AMaskColor) const;
  void InsertImages(Integer AIndex, std::vector<TImage> AImages);

  std::vector<TImage> FImages;
  std::vector<TChangeLink*> FLinks;
  // A premultiplied 32-bit picture of one image, reused by every draw.
  TBitmap* FScratch = nullptr;
  Integer FOverlays[4] = {-1, -1, -1, -1};
  Integer FWidth = 16;
  Integer FHeight = 16;
  Integer FAllocBy = 4;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  TColorDepth FColorDepth = cdDeviceDependent;
  bool FMasked = true;
  bool FShareImages = false;
  Integer FUpdateCount = 0;
  bool FChangedInUpdate = false;
  TNotifyEvent FOnChange;
};

// The published image list.
class TImageList : public TCustomImageList {
  DECLARE_CLASS(TImageList, TCustomImageList)
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  // TImageList::Create(AOwner, AWidth, AHeight) as the framework's CreateSize.
  TImageList(TComponent* AOwner, Integer AWidth, Integer AHeight) : TCustomImageList(AOwner) {
    SetSize(AWidth, AHeight);
  }
};

// Points AField of AClient, which follows the image list it names through ALink and free
// notification, at AValue: the old list forgets the link and the notification, the new one gets
// both. Returns false (and changes nothing) when AValue is already there.
bool SwitchImageList(TComponent* AClient, TChangeLink* ALink, TCustomImageList*& AField,
                     TCustomImageList* AValue);
