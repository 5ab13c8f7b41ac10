// Variant properties through the binary and text forms.

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "rtl/Variants.h"

namespace {

class TVariantHolder : public TComponent {
  DECLARE_CLASS(TVariantHolder, TComponent)
 public:
  using TComponent::TComponent;
  // Public, so the tests set it directly while the registration below publishes it as a property.
  Variant Value;
};

}  // namespace

REGISTER_CLASS(TVariantHolder, "Tests") {
  // The same field is given for reading and for writing, so no accessor methods are needed.
  B.Property("Value", TypeInfo(Variant), &TVariantHolder::Value, &TVariantHolder::Value);
}

TEST(StreamVariant, EachKindOfValueComesBackWithItsType) {
  struct TCase {
    const char* What;
    Variant Value;
    const char* TextLine;  // the property's line in the text form
  };
  // A currency is written as its value times 10000 with a "c" after it, so 1.5 becomes 15000c.
  const TCase Cases[] = {
      {"null", Null(), "  Value = Null"},
      {"integer", Variant(42), "  Value = 42"},
      {"int64", Variant(static_cast<long long>(1) << 40), "  Value = 1099511627776"},
      {"double", Variant(2.5), "  Value = 2.500000000000000000"},
      {"currency", VarFromCurrency(Currency::FromExtended(1.5L)), "  Value = 15000c"},
      {"boolean", Variant(true), "  Value = True"},
      {"string", Variant(String("text")), "  Value = 'text'"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TVariantHolder* Source = TVariantHolder::Create(nullptr);
    Source->SetName("Holder");
    Source->Value = C.Value;
    TBytes Binary = WriteToBytes(Source);
    // The line break is part of the search, so "Value = 42" cannot match the start of a longer
    // number.
    EXPECT_NE(BinaryToText(Binary).find(std::string(C.TextLine) + "\r\n"), std::string::npos)
        << BinaryToText(Binary);
    TVariantHolder* Target = TVariantHolder::Create(nullptr);
    // The value goes from binary to text and back to binary before it is read, so both forms must
    // keep its type.
    ReadFromBytes(TextToBinary(BinaryToText(Binary)), Target);
    // The type is compared separately, so a value that returns as another kind fails even if the
    // two compare equal.
    EXPECT_EQ(VarType(Target->Value), VarType(C.Value));
    EXPECT_TRUE(Target->Value == C.Value);
    Source->Free();
    Target->Free();
  }
  // An unassigned variant is the default and is not written.
  TVariantHolder* Empty = TVariantHolder::Create(nullptr);
  EXPECT_EQ(BinaryToText(WriteToBytes(Empty)).find("Value"), std::string::npos);
  Empty->Free();
}
