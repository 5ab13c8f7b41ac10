// Text streams of components for tests: a root written as the text form, and a text read into a
// root. Programs that link the component streams use it.
#pragma once

#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "rtl/Streams.h"

// The text form of a root and what it owns, with the line ends the text form writes.
inline String ComponentToText(TComponent* AComponent) {
  TMemoryStream* Binary = TMemoryStream::Create();
  TStringStream* Text = TStringStream::Create();
  try {
    TWriter* W = TWriter::Create(Binary, 4096);
    try {
      W->WriteRootComponent(AComponent);
    } catch (...) {
      W->Free();
      throw;
    }
    W->Free();
    Binary->SetPosition(0);
    ObjectBinaryToText(Binary, Text);
  } catch (...) {
    Binary->Free();
    Text->Free();
    throw;
  }
  String Result = Text->DataString();
  Binary->Free();
  Text->Free();
  return Result;
}

// The same with "\n" line ends, for comparing with a text written in a test.
inline String ComponentToPlainText(TComponent* AComponent) {
  String Result;
  for (char C : ComponentToText(AComponent))
    if (C != '\r') Result += C;
  return Result;
}

// Reads a text form into an existing root.
inline void TextToComponent(const String& AText, TComponent* AComponent) {
  TStringStream* Text = TStringStream::Create(AText);
  TMemoryStream* Binary = TMemoryStream::Create();
  TReader* R = nullptr;
  try {
    ObjectTextToBinary(Text, Binary);
    Binary->SetPosition(0);
    R = TReader::Create(Binary, 4096);
    R->ReadRootComponent(AComponent);
  } catch (...) {
    if (R) R->Free();
    Text->Free();
    Binary->Free();
    throw;
  }
  R->Free();
  Text->Free();
  Binary->Free();
}
