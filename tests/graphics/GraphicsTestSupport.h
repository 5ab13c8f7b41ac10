// Helpers shared by the graphics tests: a component that publishes the graphics objects (so that
// streams can be written and read), stream round trips in text form, and pixel helpers.
#pragma once

#include "support/StreamTestText.h"

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "graphics/Graphics.h"

#include <functional>
#include <string>

// A component with a font, a pen, a brush, a picture and a bitmap ("Glyph"), each an owned
// sub-object, as controls publish them.
class TGtHolder : public TComponent {
  DECLARE_CLASS(TGtHolder, TComponent)
 public:
  explicit TGtHolder(TComponent* AOwner);
  void Destroy() override;

  TFont* GetFont() const { return FFont; }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TPen* GetPen() const { return FPen; }
  void SetPen(TPen* AValue) { FPen->Assign(AValue); }
  TBrush* GetBrush() const { return FBrush; }
  void SetBrush(TBrush* AValue) { FBrush->Assign(AValue); }
  TPicture* GetPicture() const { return FPicture; }
  void SetPicture(TPicture* AValue) { FPicture->Assign(AValue); }
  TBitmap* GetGlyph() const { return FGlyph; }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }

 private:
  TFont* FFont;
  TPen* FPen;
  TBrush* FBrush;
  TPicture* FPicture;
  TBitmap* FGlyph;
  TColor FColor = clBtnFace;
};

// A folder for files a test writes (removed by nobody: it lives under the build's artifacts or
// /tmp) and for pictures people look at.
String ArtifactDir();
// A fresh temporary folder for one test's files.
String TempDir();

// RGB of a canvas or bitmap pixel as "RRGGBB" text, for readable failures.
String Hex(TColor AColor);
