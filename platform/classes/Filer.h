// The filer: what TPersistent::DefineProperties talks to while a component stream is read or
// written. The stream reader and writer derive from it.
#pragma once

#include "rtl/TypInfo.h"

class TPersistent;
class TReader;
class TWriter;
class TStream;

using TReaderProc = TEvent<void(TReader* Reader)>;
using TWriterProc = TEvent<void(TWriter* Writer)>;
using TStreamProc = TEvent<void(TStream* Stream)>;

class TFiler : public TObject {
  DECLARE_CLASS(TFiler, TObject)
 public:
  // A property that is not published but stored through the two procedures; AHasData says
  // whether the writer writes it.
  virtual void DefineProperty(const String& AName, TReaderProc AReadData, TWriterProc AWriteData,
                              bool AHasData) = 0;
  virtual void DefineBinaryProperty(const String& AName, TStreamProc AReadData,
                                    TStreamProc AWriteData, bool AHasData) = 0;
  // The object the current one is compared with while writing (nil when there is none).
  TPersistent* GetAncestor() const { return FAncestor; }
  void SetAncestor(TPersistent* AValue) { FAncestor = AValue; }

 protected:
  TPersistent* FAncestor = nullptr;
};
