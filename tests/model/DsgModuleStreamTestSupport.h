// A designed form with its module for the streaming tests, and the byte helpers they share.
#pragma once

#include <gtest/gtest.h>

#include "classes/StreamFormat.h"
#include "model/KVXDsgModule.h"
#include "rtl/Streams.h"
#include "stdctrls/StdCtrls.h"
#include "support/ApplicationTestSupport.h"

#include <vector>

// The binary form (signature and one record) of one object of the text form.
inline String TextToBinary(const String& AText) {
  TStringStream* Text = TStringStream::Create(AText);
  TStringStream* Binary = TStringStream::Create();
  try {
    ObjectTextToBinary(Text, Binary);
  } catch (...) {
    Text->Free();
    Binary->Free();
    throw;
  }
  String Result = Binary->DataString();
  Text->Free();
  Binary->Free();
  return Result;
}

// The text form of a binary record at the start of ABinary, with "\n" line ends.
inline String BinaryToPlainText(const String& ABinary) {
  TStringStream* Binary = TStringStream::Create(ABinary);
  TStringStream* Text = TStringStream::Create();
  try {
    ObjectBinaryToText(Binary, Text);
  } catch (...) {
    Binary->Free();
    Text->Free();
    throw;
  }
  String Result;
  for (char C : Text->DataString())
    if (C != '\r') Result += C;
  Binary->Free();
  Text->Free();
  return Result;
}

[[maybe_unused]] inline const bool DsgModuleStreamSupport = InstallApplicationTestSupport();

class DsgModuleStreamFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = TForm::CreateNew(nullptr);
    Root->SetName("Form1");
    Module = TKVXModule::Create(nullptr);
    Module->SetRoot(Root);
  }
  void TearDown() override {
    Module->Free();
    Root->Free();
  }

  template <class T>
  T* Add(const String& AName, TWinControl* AParent = nullptr) {
    T* C = T::Create(Root);
    C->SetName(AName);
    if constexpr (std::is_base_of_v<TControl, T>) C->SetParent(AParent ? AParent : Root);
    return C;
  }

  // The fragment ClipboardSave writes for AComponents.
  String Copy(const std::vector<TComponent*>& AComponents) {
    TList* List = TList::Create();
    for (TComponent* C : AComponents) List->Add(C);
    TStringStream* S = TStringStream::Create();
    try {
      Module->ClipboardSave(S, List);
    } catch (...) {
      List->Free();
      S->Free();
      throw;
    }
    String Result = S->DataString();
    List->Free();
    S->Free();
    return Result;
  }

  // Pastes AFragment under AParent (the root by default); the components handed to the
  // procedure, in order. Raises what ClipboardLoad raises.
  std::vector<TComponent*> Paste(const String& AFragment, TComponent* AParent = nullptr) {
    Pasted.clear();
    TStringStream* S = TStringStream::Create(AFragment);
    try {
      Module->ClipboardLoad(S, AParent ? AParent : Root,
                            TReadComponentsProc::Bind<&DsgModuleStreamFixture::Collect>(this));
    } catch (...) {
      S->Free();
      throw;
    }
    S->Free();
    return Pasted;
  }
  void Collect(TComponent* AComponent) { Pasted.push_back(AComponent); }

  // The names of the root's components in ownership order, joined by blanks.
  String Names() const {
    String Result;
    for (Integer I = 0; I < Root->GetComponentCount(); ++I)
      Result += (I ? " " : "") + Root->GetComponents(I)->GetName();
    return Result;
  }

  void ExpectBracketsClosed() {
    EXPECT_EQ(Module->GetReadLevel(), 0);
    EXPECT_EQ(Module->GetWriteLevel(), 0);
    EXPECT_FALSE(Module->GetState().Contains(msReading));
    EXPECT_FALSE(Module->GetState().Contains(msWriting));
    EXPECT_EQ(Module->GetReadingEventOwner(), nullptr);
  }

  TForm* Root = nullptr;
  TKVXModule* Module = nullptr;
  std::vector<TComponent*> Pasted;
};
