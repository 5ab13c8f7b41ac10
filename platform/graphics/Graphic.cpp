// TGraphic, the table of graphic formats and TPicture.

#include "graphics/Graphic.h"

#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/Imaging.h"

#include <cstring>

// [SECTION] TGraphic ------------------------------------------------------------------------------

DEFINE_CLASS(TGraphic, "Graphics") {}

// A subclass that relies on this passes through an intermediate size, the new width with the old
// height; override it where both must change together.
void TGraphic::SetSize(Integer AWidth, Integer AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool AValue) {
  if (AValue == FTransparent) return;
  FTransparent = AValue;
  Changed(this);
}

// Setting the flag goes through Changed and so fires OnChange even if it was already set; clearing
// it is silent.
void TGraphic::SetModified(bool AValue) {
  if (AValue)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::Changed(TObject*) {
  // Set before the event, so that a handler already sees GetModified return true.
  FModified = true;
  FOnChange(this);
}

void TGraphic::LoadFromFile(const String& AFileName) {
  // Opened outside the try block: if this raises, there is no stream to free. After that the
  // stream is freed on both paths.
  TFileStream* S = TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(S);
  } catch (...) {
    S->Free();
    throw;
  }
  S->Free();
}

void TGraphic::SaveToFile(const String& AFileName) {
  SaveStreamToFileSafely(AFileName, [this](TStream& ADest) { SaveToStream(&ADest); });
}

void TGraphic::ReadData(TStream* AStream) { LoadFromStream(AStream); }

void TGraphic::WriteData(TStream* AStream) { SaveToStream(AStream); }

// Compares the bytes that WriteData produces, so it works for any format but costs two full
// serialisations. Only the exact same class can match; two empty graphics are equal, and an empty
// one never equals a filled one.
bool TGraphic::Equals(TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->ClassType() != ClassType()) return false;
  if (GetEmpty() || AGraphic->GetEmpty()) return GetEmpty() && AGraphic->GetEmpty();
  TMemoryStream* A = TMemoryStream::Create();
  TMemoryStream* B = TMemoryStream::Create();
  bool Same = false;
  try {
    WriteData(A);
    AGraphic->WriteData(B);
    Same = A->GetSize() == B->GetSize() &&
           std::memcmp(A->GetMemory(), B->GetMemory(), size_t(A->GetSize())) == 0;
  } catch (...) {
    A->Free();
    B->Free();
    throw;
  }
  A->Free();
  B->Free();
  return Same;
}

// With an ancestor graphic the data is stored only when it differs from the ancestor's; without
// one, only when there is a picture.
void TGraphic::DefineProperties(TFiler* AFiler) {
  bool DoWrite;
  if (auto* Ancestor = dynamic_cast<TGraphic*>(AFiler->GetAncestor()))
    DoWrite = !Equals(Ancestor);
  else
    DoWrite = !GetEmpty();
  AFiler->DefineBinaryProperty("Data", TStreamProc::Bind<&TGraphic::ReadData>(this),
                               TStreamProc::Bind<&TGraphic::WriteData>(this), DoWrite);
}

// [SECTION] The table of graphic formats ----------------------------------------------------------

namespace {

// One extension of a graphic class. A class may have several entries, and the first one is what
// GraphicExtension returns, so TJPEGImage gives "jpg" rather than "jpeg".
struct TFileFormat {
  String Extension;  // lower case, no dot
  String Description;
  TGraphicClass Class;
};

// Built on first use, so registrations made while other static objects are being initialised find
// it ready. It is never deleted and therefore stays valid during shutdown too.
std::vector<TFileFormat>& FileFormats() {
  static std::vector<TFileFormat>* List = [] {
    auto* L = new std::vector<TFileFormat>{
        {"bmp", "Bitmaps", TBitmap::StaticClass()},
        {"ico", "Icons", TIcon::StaticClass()},
        {"png", "Portable Network Graphics", TPngImage::StaticClass()},
        {"jpg", "JPEG Image File", TJPEGImage::StaticClass()},
        {"jpeg", "JPEG Image File", TJPEGImage::StaticClass()},
        {"gif", "GIF Image", TGIFImage::StaticClass()},
    };
    return L;
  }();
  return *List;
}

// Brings an extension into the form the table stores, ".BMP" becoming "bmp". Both registration and
// lookup use it, so their comparisons can be exact.
String CleanExtension(const String& AExtension) {
  String E = LowerCase(AExtension);
  if (!E.empty() && E[0] == '.') E.erase(0, 1);
  return E;
}

// A null AClass selects every format.
template <class F>
void ForEachFormat(TGraphicClass AClass, F AFunc) {
  for (const TFileFormat& Format : FileFormats())
    if (!AClass || Format.Class->InheritsFrom(AClass)) AFunc(Format);
}

}  // namespace

void RegisterFileFormat(const String& AExtension, const String& ADescription,
                        TGraphicClass AGraphicClass) {
  if (!AGraphicClass) throw EInvalidGraphic("A graphic format needs a graphic class");
  const String Ext = CleanExtension(AExtension);
  auto& List = FileFormats();
  for (auto It = List.begin(); It != List.end(); ++It)
    if (It->Extension == Ext) {
      // The erase invalidates the iterator, so the loop must end here. One removal is enough,
      // because registering this way keeps each extension unique.
      List.erase(It);
      break;
    }
  List.push_back({Ext, ADescription, AGraphicClass});
}

// Drops all extensions of exactly this class; entries of its descendants stay.
void UnregisterGraphicClass(TGraphicClass AGraphicClass) {
  auto& List = FileFormats();
  std::erase_if(List, [&](const TFileFormat& F) { return F.Class == AGraphicClass; });
}

TGraphicClass GraphicClassOfExtension(const String& AExtension) {
  const String Ext = CleanExtension(AExtension);
  for (const TFileFormat& F : FileFormats())
    if (F.Extension == Ext) return F.Class;
  return nullptr;
}

TGraphicClass GraphicClassOfName(const String& AClassName) {
  for (const TFileFormat& F : FileFormats())
    if (F.Class->ClassNameIs(AClassName)) return F.Class;
  return nullptr;
}

// Builds two strings in one pass: All joins the masks with semicolons, Each collects a description
// and mask pair per format with a leading bar. No matching format gives an empty filter rather
// than an "All ()" entry.
String GraphicFilter(TGraphicClass AGraphicClass) {
  String All, Each;
  ForEachFormat(AGraphicClass, [&](const TFileFormat& F) {
    const String Mask = "*." + F.Extension;
    All += (All.empty() ? "" : ";") + Mask;
    Each += "|" + F.Description + " (" + Mask + ")|" + Mask;
  });
  if (All.empty()) return "";
  return "All (" + All + ")|" + All + Each;
}

String GraphicExtension(TGraphicClass AGraphicClass) {
  for (const TFileFormat& F : FileFormats())
    if (F.Class == AGraphicClass) return F.Extension;
  return "";
}

String GraphicFileMask(TGraphicClass AGraphicClass) {
  String All;
  ForEachFormat(AGraphicClass,
                [&](const TFileFormat& F) { All += (All.empty() ? "*." : ";*.") + F.Extension; });
  return All;
}

// [SECTION] TPicture ------------------------------------------------------------------------------

REGISTER_CLASS(TPicture, "Graphics") {}

TPicture::~TPicture() = default;

void TPicture::Destroy() {
  FreeAndNil(FGraphic);
  inherited::Destroy();
}

void TPicture::Changed(TObject*) { FOnChange(this); }

// Central place where the held graphic is replaced. The new one is stored and hooked up before the
// old one is freed, and Changed comes last, so listeners see the finished state. The early return
// keeps the current graphic from being freed when it is set again.
void TPicture::SetGraphicObject(TGraphic* AValue) {
  if (AValue == FGraphic) return;
  TGraphic* Old = FGraphic;
  FGraphic = AValue;
  if (FGraphic) FGraphic->SetOnChange(TNotifyEvent::Bind<&TPicture::GraphicChanged>(this));
  if (Old) Old->Free();
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* AValue) {
  if (!AValue) {
    SetGraphicObject(nullptr);
    return;
  }
  if (AValue == FGraphic) return;
  TGraphicClass Class(AValue->ClassType());
  // The copy is completed before it replaces the current graphic, so a failing Assign leaves the
  // picture as it was.
  TGraphic* Copy = Class.Create();
  try {
    Copy->Assign(AValue);
  } catch (...) {
    Copy->Free();
    throw;
  }
  SetGraphicObject(Copy);
}

// Demands the exact class, not a descendant. A replacement starts out empty and fires OnChange, so
// even calling GetBitmap or GetIcon can discard the current graphic and notify listeners.
void TPicture::ForceType(TGraphicClass AClass) {
  if (FGraphic && FGraphic->ClassType() == static_cast<TClass>(AClass)) return;
  SetGraphicObject(AClass.Create());
}

TBitmap* TPicture::GetBitmap() {
  ForceType(TBitmap::StaticClass());
  return static_cast<TBitmap*>(FGraphic);
}

void TPicture::SetBitmap(TBitmap* AValue) { SetGraphic(AValue); }

TIcon* TPicture::GetIcon() {
  ForceType(TIcon::StaticClass());
  return static_cast<TIcon*>(FGraphic);
}

void TPicture::SetIcon(TIcon* AValue) { SetGraphic(AValue); }

Integer TPicture::GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
Integer TPicture::GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

namespace {

// Makes an instance of AClass, lets ALoad fill it, and frees it when that fails.
template <class F>
TGraphic* LoadNew(TGraphicClass AClass, F ALoad) {
  TGraphic* G = AClass.Create();
  try {
    ALoad(G);
  } catch (...) {
    G->Free();
    throw;
  }
  return G;
}

// Reads up to eight bytes and restores the position, so the chosen class can load from the start;
// the stream must therefore be seekable. The N checks keep short streams from matching. The choice
// is fixed here and does not consult the table of formats.
TGraphicClass ClassOfSignature(TStream* AStream) {
  Byte Head[8] = {};
  const Int64 Start = AStream->GetPosition();
  const Int64 N = AStream->Read(Head, 8);
  AStream->SetPosition(Start);
  if (N >= 2 && Head[0] == 'B' && Head[1] == 'M') return TBitmap::StaticClass();
  if (N >= 8 && std::memcmp(Head, "\x89PNG\r\n\x1A\n", 8) == 0) return TPngImage::StaticClass();
  if (N >= 3 && Head[0] == 0xFF && Head[1] == 0xD8 && Head[2] == 0xFF)
    return TJPEGImage::StaticClass();
  if (N >= 4 && std::memcmp(Head, "GIF8", 4) == 0) return TGIFImage::StaticClass();
  if (N >= 4 && Head[0] == 0 && Head[1] == 0 && Head[2] == 1 && Head[3] == 0)
    return TIcon::StaticClass();
  return nullptr;
}

}  // namespace

void TPicture::LoadFromFile(const String& AFileName) {
  const String Ext = CleanExtension(ExtractFileExt(AFileName));
  TGraphicClass Class = GraphicClassOfExtension(Ext);
  if (!Class) throw EInvalidGraphic("Unknown picture file extension (." + Ext + ")");
  // Loads into a new instance and hands it over only after success, which is how the old graphic
  // survives an unreadable file.
  SetGraphicObject(LoadNew(Class, [&](TGraphic* G) { G->LoadFromFile(AFileName); }));
}

void TPicture::SaveToFile(const String& AFileName) {
  if (!FGraphic) return;
  // A registered extension of another format converts the picture; any other name keeps the
  // graphic's own format.
  TGraphicClass Class = GraphicClassOfExtension(ExtractFileExt(AFileName));
  if (!Class || Class == TGraphicClass(FGraphic->ClassType())) {
    FGraphic->SaveToFile(AFileName);
    return;
  }
  // The conversion fills a temporary graphic, so the picture keeps its own format after saving.
  TGraphic* Converted = LoadNew(Class, [&](TGraphic* G) { G->Assign(FGraphic); });
  try {
    Converted->SaveToFile(AFileName);
  } catch (...) {
    Converted->Free();
    throw;
  }
  Converted->Free();
}

void TPicture::LoadFromStream(TStream* AStream) {
  TGraphicClass Class = ClassOfSignature(AStream);
  if (!Class) throw EInvalidGraphic("Unknown picture format");
  SetGraphicObject(LoadNew(Class, [&](TGraphic* G) { G->LoadFromStream(AStream); }));
}

void TPicture::SaveToStream(TStream* AStream) {
  if (FGraphic) FGraphic->SaveToStream(AStream);
}

// Pictures and graphics both end in SetGraphic, so the content is copied, never shared, and a
// source picture without a graphic clears this one. The owner and the OnChange handler stay as
// they are.
void TPicture::Assign(TPersistent* ASource) {
  if (!ASource) {
    SetGraphic(nullptr);
  } else if (auto* P = dynamic_cast<TPicture*>(ASource)) {
    SetGraphic(P->FGraphic);
  } else if (auto* G = dynamic_cast<TGraphic*>(ASource)) {
    SetGraphic(G);
  } else {
    inherited::Assign(ASource);
  }
}

void TPicture::AssignTo(TPersistent* ADest) {
  auto* Dest = dynamic_cast<TGraphic*>(ADest);
  if (Dest && FGraphic) {
    Dest->Assign(FGraphic);
    return;
  }
  inherited::AssignTo(ADest);
}

// A picture without a graphic is still written when its ancestor has one: the empty name then
// clears the inherited graphic on reading.
void TPicture::DefineProperties(TFiler* AFiler) {
  bool DoWrite;
  if (auto* Ancestor = dynamic_cast<TPicture*>(AFiler->GetAncestor())) {
    if (!Ancestor->FGraphic)
      DoWrite = FGraphic != nullptr;
    else
      DoWrite = !FGraphic || !FGraphic->Equals(Ancestor->FGraphic);
  } else {
    DoWrite = FGraphic && !FGraphic->GetEmpty();
  }
  AFiler->DefineBinaryProperty("Data", TStreamProc::Bind<&TPicture::ReadData>(this),
                               TStreamProc::Bind<&TPicture::WriteData>(this), DoWrite);
}

void TPicture::ReadData(TStream* AStream) {
  Byte Length = 0;
  AStream->ReadBufferData(Length);
  String Name(Length, '\0');
  if (Length) AStream->ReadBuffer(Name.data(), Length);
  if (Name.empty()) {
    SetGraphicObject(nullptr);
    return;
  }
  TGraphicClass Class = GraphicClassOfName(Name);
  if (!Class) throw EInvalidGraphic("Unknown picture format " + Name);
  // Calls ReadData rather than LoadFromStream, because a class may store a different form inside a
  // component stream, such as one with a length in front.
  SetGraphicObject(LoadNew(Class, [&](TGraphic* G) { G->ReadData(AStream); }));
}

void TPicture::WriteData(TStream* AStream) {
  const String Name = FGraphic ? FGraphic->ClassName() : String();
  // The length has to fit in one byte, hence the limit of 255. Without a graphic a single zero
  // byte is written, which ReadData takes as "no graphic".
  const Byte Length = static_cast<Byte>(std::min<size_t>(Name.size(), 255));
  AStream->WriteBufferData(Length);
  if (Length) AStream->WriteBuffer(Name.data(), Length);
  if (FGraphic) FGraphic->WriteData(AStream);
}
