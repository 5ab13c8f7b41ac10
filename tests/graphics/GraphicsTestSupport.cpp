// Helpers shared by the graphics tests.

#include "GraphicsTestSupport.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

REGISTER_CLASS(TGtHolder, "GraphicsTests") {
  B.Property("Brush", &TGtHolder::GetBrush, &TGtHolder::SetBrush);
  // Naming the type lets streams write the colour by its identifier. The default must equal the
  // initial value of FColor: a colour equal to it is left out of the stream, and the reader then
  // keeps what the constructor set.
  B.Property("Color", TypeInfo(TColor), &TGtHolder::GetColor, &TGtHolder::SetColor)
      .Default(clBtnFace);
  B.Property("Font", &TGtHolder::GetFont, &TGtHolder::SetFont);
  B.Property("Glyph", &TGtHolder::GetGlyph, &TGtHolder::SetGlyph);
  B.Property("Pen", &TGtHolder::GetPen, &TGtHolder::SetPen);
  B.Property("Picture", &TGtHolder::GetPicture, &TGtHolder::SetPicture);
}

TGtHolder::TGtHolder(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(TFont::Create()),
      FPen(TPen::Create()),
      FBrush(TBrush::Create()),
      FPicture(TPicture::Create()),
      FGlyph(TBitmap::Create()) {}

void TGtHolder::Destroy() {
  // The holder alone owns these objects, since its setters copy with Assign and do not keep the
  // pointer they are given.
  FreeAndNil(FFont);
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
  FreeAndNil(FPicture);
  FreeAndNil(FGlyph);
  inherited::Destroy();
}

String ArtifactDir() {
  const char* Env = std::getenv("FW_TEST_ARTIFACTS");
  // An empty variable counts as unset.
  std::filesystem::path P = Env && *Env ? Env : "/tmp/fw-test-artifacts";
  P /= "graphics";
  std::filesystem::create_directories(P);
  return P.string();
}

String TempDir() {
  static int Counter = 0;
  std::filesystem::path P =
      std::filesystem::temp_directory_path() /
      ("fw-graphics-" + std::to_string(getpid()) + "-" + std::to_string(++Counter));
  // The process id and counter could match a folder left by an earlier process, so old contents
  // are removed first.
  std::filesystem::remove_all(P);
  std::filesystem::create_directories(P);
  return P.string();
}

String Hex(TColor AColor) {
  // System colours are resolved first. COLORREF keeps red in the low byte, so clRed gives
  // "FF0000".
  const COLORREF C = static_cast<COLORREF>(ColorToRGB(AColor));
  return IntToHex(Integer(GetRValue(C)), 2) + IntToHex(Integer(GetGValue(C)), 2) +
         IntToHex(Integer(GetBValue(C)), 2);
}
