// Saving and loading the whole root, and the designer's clipboard fragments.
//
// [SECTION] Helpers
// [SECTION] Whole-root saves and loads
// [SECTION] Clipboard fragments

#include "model/KVXDsgModule.h"

#include "classes/Collection.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "model/KVXDsgModule_p.h"
#include "rtl/Streams.h"

#include <memory>
#include <unordered_set>

// [SECTION] Helpers
// -------------------------------------------------------------------------

namespace {

constexpr Integer RootBufSize = 4096;
constexpr Integer FragmentBufSize = 1024;

// Frees a filer or stream when the scope ends. A writer freed after a failure still writes what
// its buffer holds; should the stream refuse that too, the first error is the one to report (and a
// second one must not escape while the first unwinds). The success paths flush first.
template <class T>
struct TFreeDeleter {
  void operator()(T* AObject) const noexcept {
    if (!AObject) return;
    try {
      AObject->Free();
    } catch (...) {
    }
  }
};
template <class T>
using TOwned = std::unique_ptr<T, TFreeDeleter<T>>;

// Frees every component ARoot owns that is not in AKeep, last first. Freeing a control may free
// others (the controls it parents), so the list is looked at afresh after each one.
void FreeComponentsExcept(TComponent* ARoot, const std::unordered_set<TComponent*>& AKeep) {
  for (;;) {
    TComponent* Victim = nullptr;
    for (Integer I = ARoot->GetComponentCount() - 1; I >= 0; --I) {
      TComponent* C = ARoot->GetComponents(I);
      if (!AKeep.count(C)) {
        Victim = C;
        break;
      }
    }
    if (!Victim) return;
    Victim->Free();
  }
}

// After a fragment was read: the reader renames a reference only when the component it names
// was renamed before the reference was read, so a reference to a component that comes later in
// the fragment (a label before the button it focuses) resolved against the root's component of
// the stored name. Such a reference always meant the fragment's own component, since the fragment's
// names come from one root; it is pointed at the renamed one here.
class TForwardReferenceFixer {
 public:
  TForwardReferenceFixer(TComponent* ARoot, const std::unordered_set<TComponent*>& ABefore,
                         const TNameReplaces& AReplaces)
      : FRoot(ARoot), FBefore(ABefore), FReplaces(AReplaces) {}

  void Run() {
    for (Integer I = 0; I < FRoot->GetComponentCount(); ++I) {
      TComponent* C = FRoot->GetComponents(I);
      if (!FBefore.count(C)) Visit(C);
    }
  }

 private:
  void Visit(TPersistent* AObject) {
    if (!AObject || !FVisited.insert(AObject).second) return;
    for (PPropInfo Prop : GetPropList(AObject, TTypeKinds{tkClass}, false)) {
      if (!Prop->HasGetter()) continue;
      TObject* Value = GetObjectProp(AObject, Prop);
      if (auto* Ref = dynamic_cast<TComponent*>(Value)) {
        if (!Prop->HasSetter()) continue;
        TComponent* Target = Redirected(Ref);
        if (Target && Target != Ref && Target->InheritsFrom(GetObjectPropClass(Prop)))
          SetObjectProp(AObject, Prop, Target);
      } else if (auto* Sub = dynamic_cast<TPersistent*>(Value)) {
        Visit(Sub);
      }
    }
    if (auto* Collection = dynamic_cast<TCollection*>(AObject)) {
      for (Integer I = 0; I < Collection->GetCount(); ++I) Visit(Collection->GetItem(I));
    } else if (auto* Component = dynamic_cast<TComponent*>(AObject)) {
      for (Integer I = 0; I < Component->GetComponentCount(); ++I)
        Visit(Component->GetComponents(I));
    }
  }

  // The fragment's component that a reference to ARef (a component that was there before the
  // paste, or one inside such an embedded frame) stood for; nil when it stands for itself.
  TComponent* Redirected(TComponent* ARef) {
    std::vector<TComponent*> Path;
    TComponent* Top = ARef;
    while (Top && Top->GetOwner() != FRoot) {
      Path.push_back(Top);
      Top = Top->GetOwner();
    }
    if (!Top || !FBefore.count(Top)) return nullptr;
    Integer I = FReplaces.IndexOf(Top->GetName());
    if (I < 0) return nullptr;
    TComponent* Result = FRoot->FindComponent(FReplaces.DestName(I));
    for (auto It = Path.rbegin(); Result && It != Path.rend(); ++It)
      Result = Result->FindComponent((*It)->GetName());
    return Result;
  }

  TComponent* FRoot;
  const std::unordered_set<TComponent*>& FBefore;
  const TNameReplaces& FReplaces;
  std::unordered_set<TPersistent*> FVisited;
};

// The values of the root's own simple properties before a load. The snapshot stores only what
// differs from the defaults (and nothing a stored test declines), so a failed read may have set a
// property that reading the snapshot back does not undo: Restore sets every such value back.
// References and events go back only to "none": other values name components and handler records
// that the snapshot recreated.
class TRootProperties {
 public:
  explicit TRootProperties(TComponent* ARoot) : FRoot(ARoot) {
    for (PPropInfo Prop : GetPropList(ARoot, Kinds(), false))
      if (Prop->HasGetter() && Prop->HasSetter()) FValues.push_back(Read(Prop));
  }

  void Restore() const {
    // Setting one property may change another (ShowHint clears ParentShowHint): a second pass
    // settles what the first one moved.
    for (int Pass = 0; Pass < 2; ++Pass)
      for (const TValue& V : FValues) {
        try {
          if (!Same(V, Read(V.Prop))) Write(V);
        } catch (const Exception&) {
          // A property that refuses is left as it is; the others still go back.
        }
      }
  }

 private:
  struct TValue {
    PPropInfo Prop;
    Int64 Ordinal = 0;
    Extended Float = 0;
    String Text;
    bool Assigned = false;
    bool SubObject = false;
  };

  static TTypeKinds Kinds() {
    return TTypeKinds{tkInteger, tkChar,    tkWChar,   tkEnumeration, tkSet,   tkInt64, tkFloat,
                      tkString,  tkLString, tkUString, tkWString,     tkClass, tkMethod};
  }
  TValue Read(PPropInfo AProp) const {
    TValue V;
    V.Prop = AProp;
    switch (AProp->PropType->Kind) {
      case tkInt64:
        V.Ordinal = GetInt64Prop(FRoot, AProp);
        break;
      case tkFloat:
        V.Float = GetFloatProp(FRoot, AProp);
        break;
      case tkString:
      case tkLString:
      case tkUString:
      case tkWString:
        V.Text = GetStrProp(FRoot, AProp);
        break;
      case tkClass: {
        // Only references matter; a sub-object is always there and the snapshot holds its
        // values.
        TObject* O = GetObjectProp(FRoot, AProp);
        V.Assigned = O != nullptr;
        V.SubObject = O && !dynamic_cast<TComponent*>(O);
        break;
      }
      case tkMethod:
        V.Assigned = GetMethodProp(FRoot, AProp).Code != nullptr;
        break;
      default:
        V.Ordinal = GetOrdProp(FRoot, AProp);
        break;
    }
    return V;
  }
  static bool Same(const TValue& A, const TValue& B) {
    switch (A.Prop->PropType->Kind) {
      case tkFloat:
        return A.Float == B.Float;
      case tkString:
      case tkLString:
      case tkUString:
      case tkWString:
        return A.Text == B.Text;
      case tkClass:
      case tkMethod:
        // Only "none" is put back.
        return A.Assigned || A.SubObject || !B.Assigned;
      default:
        return A.Ordinal == B.Ordinal;
    }
  }
  void Write(const TValue& V) const {
    switch (V.Prop->PropType->Kind) {
      case tkInt64:
        SetInt64Prop(FRoot, V.Prop, V.Ordinal);
        break;
      case tkFloat:
        SetFloatProp(FRoot, V.Prop, V.Float);
        break;
      case tkString:
      case tkLString:
      case tkUString:
      case tkWString:
        SetStrProp(FRoot, V.Prop, V.Text);
        break;
      case tkClass:
        SetObjectProp(FRoot, V.Prop, nullptr);
        break;
      case tkMethod:
        SetMethodProp(FRoot, V.Prop, TMethod());
        break;
      default:
        SetOrdProp(FRoot, V.Prop, static_cast<NativeInt>(V.Ordinal));
        break;
    }
  }

  TComponent* FRoot;
  std::vector<TValue> FValues;
};

}  // namespace

// [SECTION] Whole-root saves and loads
// ---------------------------------------------------------

// The root with everything it owns, in the binary form (no resource header), inside the write
// bracket. The bracket is closed while the writer still lives (the traits take their class-name
// replacements back from it), also after an error; the writer's buffer is flushed before.
void TKVXModule::WriteRootBinary(TStream* AStream) {
  TOwned<TWriter> Writer(TWriter::Create(AStream, RootBufSize));
  BeginWrite(Writer.get());
  try {
    Writer->WriteDescendent(FRoot, nullptr);
    Writer->FlushBuffer();
  } catch (...) {
    EndWrite();
    throw;
  }
  EndWrite();
}

// Reads the binary form at AStream's position into the root inside the read bracket.
void TKVXModule::ReadRootBinary(TStream* AStream) {
  TOwned<TReader> Reader(TReader::Create(AStream, RootBufSize));
  BeginRead(FRoot, Reader.get());
  try {
    Reader->ReadRootComponent(FRoot);
  } catch (...) {
    EndRead();
    throw;
  }
  EndRead();
}

// Frees what the root owns and the records that described it.
void TKVXModule::ClearRootContent() {
  FRoot->DestroyComponents();
  ClearEventHandlers();
  ClearFrameMap();
}

void TKVXModule::SaveToStream(TStream* AStream, TStreamOriginalFormat AFormat) {
  RequireRoot(__LINE__);
  if (AFormat == sofBinary) {
    Int64 Fixup = 0;
    WriteResourceHeader(AStream, FRoot->ClassName(), Fixup);
    WriteRootBinary(AStream);
    FixupResourceHeader(AStream, Fixup);
    return;
  }
  // The text form is converted from the binary one, so both forms hold the same values.
  TOwned<TMemoryStream> Binary(TMemoryStream::Create());
  WriteRootBinary(Binary.get());
  Binary->SetPosition(0);
  ObjectBinaryToText(Binary.get(), AStream, AFormat == sofUTF8Text ? sofUTF8Text : sofText);
}

// A failed read must not cost the user the form: the root is written to memory first, and when
// the read fails, what it produced is freed and the snapshot is read back before the error goes
// on. Everything that can be checked without touching the root (the form, the text, the resource
// header) is checked before the snapshot is taken.
void TKVXModule::LoadFromStream(TStream* AStream) {
  RequireRoot(__LINE__);
  TOwned<TMemoryStream> Converted;
  TStream* Source = AStream;
  TStreamOriginalFormat Format = TestStreamFormat(AStream);
  if (Format == sofText || Format == sofUTF8Text) {
    Converted.reset(TMemoryStream::Create());
    ObjectTextToBinary(AStream, Converted.get());
    Converted->SetPosition(0);
    Source = Converted.get();
  } else {
    ReadResHeader(AStream);
  }

  TOwned<TMemoryStream> Snapshot(TMemoryStream::Create());
  WriteRootBinary(Snapshot.get());
  const TRootProperties Properties(FRoot);

  ClearRootContent();
  try {
    ReadRootBinary(Source);
  } catch (...) {
    std::exception_ptr Original = std::current_exception();
    try {
      ClearRootContent();
      Snapshot->SetPosition(0);
      ReadRootBinary(Snapshot.get());
      Properties.Restore();
    } catch (...) {
      // The snapshot was written by this module a moment ago; should it still not read back, the
      // error the caller needs to hear is the one of its own stream.
    }
    DoRootReloaded();
    RefreshDesigner();
    std::rethrow_exception(Original);
  }
  DoRootReloaded();
  RefreshDesigner();
}

void TKVXModule::SaveToFile(const String& AFileName, TStreamOriginalFormat AFormat) {
  RequireRoot(__LINE__);
  // The old file is replaced only once the new one is complete.
  SaveStreamToFileSafely(AFileName,
                         [this, AFormat](TStream& ADest) { SaveToStream(&ADest, AFormat); });
}

void TKVXModule::LoadFromFile(const String& AFileName) {
  RequireRoot(__LINE__);
  TOwned<TFileStream> File(TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite));
  LoadFromStream(File.get());
}

// [SECTION] Clipboard fragments
// ---------------------------------------------------------------

void TKVXModule::ClipboardSave(TStream* AStream, TList* AComponents) {
  RequireRoot(__LINE__);
  TOwned<TWriter> Writer(TWriter::Create(AStream, FragmentBufSize));
  BeginWrite(Writer.get());
  try {
    // Names and handler references are written relative to the root.
    Writer->SetRoot(FRoot);
    if (AComponents)
      for (Pointer P : *AComponents) {
        if (!P) continue;
        Writer->WriteSignature();
        Writer->WriteComponent(static_cast<TComponent*>(P));
      }
    Writer->WriteListEnd();
    Writer->FlushBuffer();
  } catch (...) {
    EndWrite();
    throw;
  }
  EndWrite();
}

// A fragment that fails to read (damaged, cut short, not a fragment at all, a class nobody
// supplies) leaves the root as it was: the components it produced are freed before the error
// goes on.
void TKVXModule::ClipboardLoad(TStream* AStream, TComponent* AParent, TReadComponentsProc AProc) {
  RequireRoot(__LINE__);
  std::unordered_set<TComponent*> Before;
  Before.reserve(static_cast<size_t>(FRoot->GetComponentCount()));
  for (Integer I = 0; I < FRoot->GetComponentCount(); ++I) Before.insert(FRoot->GetComponents(I));

  TNameReplaces Replaces;
  TNameReplaces* OuterReplaces = FReaderNameReplaces;
  FReaderNameReplaces = &Replaces;
  try {
    TOwned<TReader> Reader(TReader::Create(AStream, FragmentBufSize));
    BeginRead(FRoot, Reader.get());
    try {
      Reader->ReadComponents(FRoot, AParent, AProc);
      if (!Replaces.Empty()) TForwardReferenceFixer(FRoot, Before, Replaces).Run();
    } catch (...) {
      EndRead();
      throw;
    }
    EndRead();
  } catch (...) {
    FReaderNameReplaces = OuterReplaces;
    // The root may be gone if a handler freed it; then there is nothing to put back.
    if (FRoot) FreeComponentsExcept(FRoot, Before);
    throw;
  }
  FReaderNameReplaces = OuterReplaces;
  RefreshDesigner();
}
