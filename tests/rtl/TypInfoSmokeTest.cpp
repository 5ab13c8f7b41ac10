/*
 * Takes one class once through the run-time type information: properties are set by name and read
 * back, a published method is bound to an event, and a second object is made through a class
 * reference. The registration block ties the names to the members that the test then reaches. The
 * checks build on one another, as the count set to 5 becomes 6 when the event runs.
 */
#include <gtest/gtest.h>

#include "rtl/TypInfo.h"

namespace {

enum TColorKind { ckRed, ckGreen, ckBlue };
using TColorKinds = TSet<TColorKind>;
DECLARE_TYPEINFO(TColorKind);
DECLARE_TYPEINFO(TColorKinds);
DEFINE_ENUM_TYPEINFO(TColorKind, ckRed, ckGreen, ckBlue)
DEFINE_SET_TYPEINFO(TColorKinds, TColorKind)

class TSmoke : public TObject {
  DECLARE_CLASS(TSmoke, TObject)
 public:
  Integer GetCount() const { return FCount; }
  void SetCount(Integer A) { FCount = A; }
  TColorKind FKind = ckGreen;
  TColorKinds FKinds;
  String FText;
  TNotifyEvent FOnChange;
  void Changed(TObject*) { ++FCount; }

 private:
  Integer FCount = 0;
};

}  // namespace

REGISTER_CLASS(TSmoke, "Tests") {
  B.Property("Count", &TSmoke::GetCount, &TSmoke::SetCount).Default(0);
  B.Property("Kind", TypeInfo(TColorKind), &TSmoke::FKind, &TSmoke::FKind).Default(ckGreen);
  B.Property("Kinds", TypeInfo(TColorKinds), &TSmoke::FKinds, &TSmoke::FKinds);
  B.Property("Text", &TSmoke::FText, &TSmoke::FText);
  B.Property("OnChange", &TSmoke::FOnChange, &TSmoke::FOnChange);
  B.Method<&TSmoke::Changed>("Changed");
}

TEST(TypInfoSmoke, Basics) {
  TSmoke* S = TSmoke::Create();
  EXPECT_EQ(S->ClassName(), "TSmoke");
  EXPECT_EQ(FindClass("tsmoke"), TSmoke::StaticClass());
  SetOrdProp(S, "Count", 5);
  EXPECT_EQ(S->GetCount(), 5);
  SetEnumProp(S, "Kind", "ckBlue");
  EXPECT_EQ(S->FKind, ckBlue);
  SetSetProp(S, "Kinds", "[ckRed, ckBlue]");
  EXPECT_EQ(GetSetProp(S, "Kinds", true), "[ckRed,ckBlue]");
  // The pair holds the code found under the published name and the object it is to run on.
  SetMethodProp(S, "OnChange", TMethod{S->MethodAddress("Changed"), S});
  S->FOnChange(S);
  EXPECT_EQ(S->GetCount(), 6);
  EXPECT_EQ(S->MethodName(GetMethodProp(S, "OnChange").Code), "Changed");
  TClassOf<TObject> C = TSmoke::StaticClass();
  TObject* O = C.Create();
  EXPECT_EQ(O->ClassType(), TSmoke::StaticClass());
  O->Free();
  S->Free();
}
