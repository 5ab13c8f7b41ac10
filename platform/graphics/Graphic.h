// TGraphic, the abstract picture that a canvas can draw, and TPicture, the holder of a graphic of
// any registered kind, with the table of graphic classes by file extension.
#pragma once

#include "graphics/GraphicsObjects.h"

class TCanvas;
class TGraphic;
class TBitmap;
class TIcon;

DECLARE_EXCEPTION(EInvalidGraphic, Exception);
DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory);

// [SECTION] TGraphic
// -------------------------------------------------------------------------------

// A picture of some format: its size, whether it is drawn transparently, how it draws itself on a
// canvas, and its file format.
//
// Graphic classes keep a public destructor: creation through a class reference (TGraphicClass)
// needs one, as std::is_constructible does. Free them with Free() all the same.
class TGraphic : public TPersistent {
  DECLARE_CLASS(TGraphic, TPersistent)
 public:
  // Virtual construction of every graphic class takes no arguments.
  using TVirtualCtor = TGraphic* (*)();
  TGraphic() = default;

  virtual bool GetEmpty() const = 0;
  virtual Integer GetWidth() const = 0;
  virtual Integer GetHeight() const = 0;
  virtual void SetWidth(Integer AValue) = 0;
  virtual void SetHeight(Integer AValue) = 0;
  // Both at once; the default sets the width, then the height.
  virtual void SetSize(Integer AWidth, Integer AHeight);
  virtual bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool AValue);
  bool GetModified() const { return FModified; }
  void SetModified(bool AValue);

  // Draws the picture stretched into ARect (TCanvas::Draw and StretchDraw call it).
  virtual void Draw(TCanvas* ACanvas, const TRect& ARect) = 0;

  // The file format of the class: a whole file, read from the stream's position.
  virtual void LoadFromStream(TStream* AStream) = 0;
  virtual void SaveToStream(TStream* AStream) = 0;
  // Raise EFOpenError / EFCreateError as the file streams do; saving never loses an old file.
  virtual void LoadFromFile(const String& AFileName);
  virtual void SaveToFile(const String& AFileName);

  // The form the picture takes inside a component stream (its "Data" property, and after the class
  // name in a picture's "Data"). The default is the file format; classes whose file format does
  // not tell its own length (bitmaps, JPEG pictures) put a 32-bit length first.
  virtual void ReadData(TStream* AStream);
  virtual void WriteData(TStream* AStream);
  // True when both are of the same class and hold the same data.
  virtual bool Equals(TGraphic* AGraphic);

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }

  // TPersistent overrides
  // A graphic published as a property of its own is stored as the binary property "Data".
  void DefineProperties(TFiler* AFiler) override;

 protected:
  // Sets Modified and tells OnChange; drawing on a bitmap's canvas ends here too.
  virtual void Changed(TObject* Sender);

 private:
  TNotifyEvent FOnChange;
  bool FTransparent = false;
  bool FModified = false;
};

using TGraphicClass = TClassOf<TGraphic>;

// [SECTION] The table of graphic formats
// -----------------------------------------------------------

// Registers a graphic class for a file extension ("bmp", without the dot, ignoring case) with a
// description for file dialogs ("Bitmaps"). A later registration of the extension takes
// precedence.
void RegisterFileFormat(const String& AExtension, const String& ADescription,
                        TGraphicClass AGraphicClass);
void UnregisterGraphicClass(TGraphicClass AGraphicClass);
// The class registered for an extension (with or without the dot), or nil.
TGraphicClass GraphicClassOfExtension(const String& AExtension);
// The registered class of that class name, or nil.
TGraphicClass GraphicClassOfName(const String& AClassName);
// File-dialog filters of every format whose class descends from AGraphicClass:
// "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
String GraphicFilter(TGraphicClass AGraphicClass);
// The first extension registered for the class ("bmp"), or "".
String GraphicExtension(TGraphicClass AGraphicClass);
// "*.bmp;*.ico" for every format whose class descends from AGraphicClass.
String GraphicFileMask(TGraphicClass AGraphicClass);

// [SECTION] TPicture
// -------------------------------------------------------------------------------

// Holds one graphic of any registered class, or none.
class TPicture : public TPersistent {
  DECLARE_CLASS(TPicture, TPersistent)
 public:
  TPicture() = default;
  void Destroy() override;

  // The graphic, or nil. Setting it stores a copy of AValue (of AValue's class), nil clears.
  TGraphic* GetGraphic() const { return FGraphic; }
  void SetGraphic(TGraphic* AValue);
  // The graphic as a bitmap: replaces any other graphic by an empty bitmap first.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* AValue);
  TIcon* GetIcon();
  void SetIcon(TIcon* AValue);
  // 0 without a graphic.
  Integer GetWidth() const;
  Integer GetHeight() const;

  // Chooses the graphic class by the file's extension; raises EInvalidGraphic ("Unknown picture
  // file extension (.xyz)") for one that is not registered, and keeps the old graphic whenever
  // the file cannot be read.
  void LoadFromFile(const String& AFileName);
  // Without a graphic nothing is written.
  void SaveToFile(const String& AFileName);
  // Recognises the format by the stream's first bytes (BMP, PNG, JPEG, GIF, ICO).
  void LoadFromStream(TStream* AStream);
  void SaveToStream(TStream* AStream);

  // Pictures and graphics.
  void Assign(TPersistent* ASource) override;
  // The "Data" property: the graphic's class name as a short string, then its data; an empty
  // name for no graphic.
  void DefineProperties(TFiler* AFiler) override;
  void ReadData(TStream* AStream);
  void WriteData(TStream* AStream);

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  // The persistent that holds this picture, for name paths (an image control's Picture).
  TPersistent* GetOwner() const override { return FOwner; }
  void SetOwner(TPersistent* AOwner) { FOwner = AOwner; }

 protected:
  ~TPicture() override;
  // A graphic assigned from a picture takes the picture's graphic.
  void AssignTo(TPersistent* ADest) override;
  virtual void Changed(TObject* Sender);

 private:
  void ForceType(TGraphicClass AClass);
  void SetGraphicObject(TGraphic* AValue);  // takes ownership
  void GraphicChanged(TObject* Sender) { Changed(Sender); }
  TGraphic* FGraphic = nullptr;
  TNotifyEvent FOnChange;
  TPersistent* FOwner = nullptr;
};
