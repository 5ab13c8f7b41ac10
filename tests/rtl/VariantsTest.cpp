// Variants: types, conversions, text, equality, and variant access to published properties.

#include <gtest/gtest.h>

#include "rtl/TypInfo.h"
#include "rtl/Variants.h"

#include <cmath>
#include <limits>

namespace {

// Runs AFunc and checks both the class name and the full message of what it throws. E is the type
// to catch and may be a base class: callers pass EVariantError or Exception and leave the exact
// class to the ClassName() check. An exception that doesn't derive from E passes through to the
// test framework, which fails the test. All the checks are non-fatal, so a table loop goes on to
// its next row.
template <class E, class F>
void ExpectRaises(F AFunc, const String& AClassName, const String& AMessage) {
  try {
    AFunc();
    ADD_FAILURE() << "no exception; expected: " << AMessage;
  } catch (const E& Ex) {
    // ClassName() is compared as C text, character by character, since comparing pointers would
    // say nothing about the name.
    EXPECT_STREQ(Ex.ClassName(), AClassName.c_str());
    EXPECT_EQ(Ex.Message(), AMessage);
  }
}

// Day and month differ, so the text 05/03/2024 shows that the day comes first. Milliseconds are
// zero because the text form stops at seconds: a fraction would be lost and the text cases could
// no longer compare equal to this value.
const TDateTime SomeDay = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);

// [SECTION] Types ---------------------------------------------------------------------------------

TEST(Variants, EachValueGetsItsType) {
  // Type is the exact type code the constructor must pick; the three flags are the expected
  // answers of the family checks.
  struct TCase {
    Variant Value;
    TVarType Type;
    bool Str, Ordinal, Float;
  };
  // Some types aren't what the C++ argument suggests: a long double is held as varDouble, and a
  // single char as varString. Currency counts ten-thousandths, so 15000 stands for 1.5. A date has
  // no flag set, so it counts as neither ordinal nor float even though it converts to a Double.
  const TCase Cases[] = {
      {Variant(), varEmpty, false, false, false},
      {Unassigned(), varEmpty, false, false, false},
      {Null(), varNull, false, false, false},
      {true, varBoolean, false, true, false},
      {ShortInt(-1), varShortInt, false, true, false},
      {Byte(1), varByte, false, true, false},
      {SmallInt(1), varSmallint, false, true, false},
      {Word(1), varWord, false, true, false},
      {1, varInteger, false, true, false},
      {1u, varLongWord, false, true, false},
      {Int64(1), varInt64, false, true, false},
      {UInt64(1), varUInt64, false, true, false},
      {1.5f, varSingle, false, false, true},
      {1.5, varDouble, false, false, true},
      {1.5L, varDouble, false, false, true},
      {Currency{15000}, varCurrency, false, false, true},
      {VarFromCurrency(Currency{1}), varCurrency, false, false, true},
      {VarFromDateTime(SomeDay), varDate, false, false, false},
      {String("s"), 256, true, false, false},
      {"s", varString, true, false, false},
      {'c', varString, true, false, false},
      {WideString(u"w"), varOleStr, true, false, false},
      {VarAsError(5), varError, false, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(VarTypeAsText(C.Type));
    EXPECT_EQ(VarType(C.Value), C.Type);
    EXPECT_EQ(VarIsStr(C.Value), C.Str);
    EXPECT_EQ(VarIsOrdinal(C.Value), C.Ordinal);
    EXPECT_EQ(VarIsFloat(C.Value), C.Float);
    // Numeric has no column of its own because it must be exactly the union of the two families. A
    // Boolean is therefore numeric, and a date is not.
    EXPECT_EQ(VarIsNumeric(C.Value), C.Ordinal || C.Float);
    EXPECT_EQ(VarIsEmpty(C.Value), C.Type == varEmpty);
    EXPECT_EQ(VarIsNull(C.Value), C.Type == varNull);
    // Clear covers both Empty and Null, while the two checks above keep them apart.
    EXPECT_EQ(VarIsClear(C.Value), C.Type == varEmpty || C.Type == varNull);
    EXPECT_EQ(VarIsError(C.Value), C.Type == varError);
  }
}

TEST(Variants, TypeNames) {
  struct TCase {
    TVarType Type;
    const char* Name;
  };
  // A flag such as varArray or varByRef is written as a word before the name of the base type. The
  // last three rows have no name and fall back to a dollar sign and four upper-case hex digits,
  // padded with zeros: 0x33 gives $0033.
  const TCase Cases[] = {
      {varEmpty, "Empty"},
      {varNull, "Null"},
      {varSmallint, "Smallint"},
      {varInteger, "Integer"},
      {varSingle, "Single"},
      {varDouble, "Double"},
      {varCurrency, "Currency"},
      {varDate, "Date"},
      {varOleStr, "OleStr"},
      {varDispatch, "Dispatch"},
      {varError, "Error"},
      {varBoolean, "Boolean"},
      {varVariant, "Variant"},
      {varUnknown, "Unknown"},
      {varDecimal, "Decimal"},
      {varShortInt, "ShortInt"},
      {varByte, "Byte"},
      {varWord, "Word"},
      {varLongWord, "LongWord"},
      {varInt64, "Int64"},
      {varUInt64, "UInt64"},
      {varString, "String"},
      {varUString, "UnicodeString"},
      {varArray | varInteger, "Array Integer"},
      {varByRef | varDouble, "ByRef Double"},
      {0x0F, "$000F"},
      {0x33, "$0033"},
      {0x8000, "$8000"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(VarTypeAsText(C.Type), C.Name) << C.Type;
}

// [SECTION] Text ----------------------------------------------------------------------------------

TEST(Variants, VarToStrWritesEveryValueWithText) {
  struct TCase {
    Variant Value;
    const char* Text;
  };
  // Null gives empty text here, although VarAsType to varString refuses it. The sum 0.1 + 0.2 is
  // held as 0.30000000000000004 and must print as 0.3, so the text carries fewer digits than the
  // stored value. A date at midnight is written without its time. The emoji needs a surrogate pair
  // in UTF-16, so that row checks that the pair becomes one UTF-8 character.
  const TCase Cases[] = {
      {Null(), ""},
      {Variant(), ""},
      {true, "True"},
      {false, "False"},
      {-42, "-42"},
      {UInt64(UINT64_MAX), "18446744073709551615"},
      {Int64(INT64_MIN), "-9223372036854775808"},
      {1.5, "1.5"},
      {0.1 + 0.2, "0.3"},
      {0.1f, "0.1"},
      {Currency{15000}, "1.5"},
      {VarFromDateTime(SomeDay), "05/03/2024 14:07:09"},
      {VarFromDateTime(EncodeDate(2024, 3, 5)), "05/03/2024"},
      {WideString(u"w\u00E9\U0001F600"), "w\u00E9\U0001F600"},
      {"x", "x"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(VarToStr(C.Value), C.Text) << VarTypeAsText(VarType(C.Value));
    // The wide text is derived from the same expected string, so each row checks both functions
    // and they can't drift apart.
    EXPECT_EQ(VarToWideStr(C.Value), UTF8ToWide(C.Text));
  }
  // An Error value is the exception to the table above: it has no text, and VarToStr raises
  // instead of returning an empty string.
  ExpectRaises<EVariantError>([] { VarToStr(VarAsError(1)); }, "EVariantTypeCastError",
                              "Could not convert variant of type (Error) into type (String)");
}

// [SECTION] Conversions ---------------------------------------------------------------------------

TEST(Variants, VarAsTypeConverts) {
  // A Double can't hold this number, so the literal rounds up to 2^64. Converting UINT64_MAX must
  // round the same way.
  const Double Big = 18446744073709551615.0;
  struct TCase {
    Variant From;
    TVarType To;
    Variant Expected;
  };
  // Ties go to the even neighbour: 1.5 and 2.5 both become 2, and -3.5 becomes -4. Currency
  // follows the same rule from its scaled count: 25000 is 2.5 and gives 2, 35000 is 3.5 and gives
  // 4, while 25001 is just past the tie and gives 3. Text is read as a number first, so "2.5" also
  // gives 2, and "$FF" is read as hexadecimal.
  const TCase Cases[] = {
      // text to numbers, Booleans and dates
      {"42", varInteger, 42},
      {" -7 ", varInteger, -7},
      {"$FF", varInteger, 255},
      {"1.5", varInteger, 2},
      {"2.5", varInteger, 2},
      {"-2.5", varInteger, -2},
      {"1.5", varDouble, 1.5},
      {"0.1", varCurrency, Currency{1000}},
      {"18446744073709551615", varUInt64, UInt64(UINT64_MAX)},
      {"True", varBoolean, true},
      {"false", varBoolean, false},
      {"0", varBoolean, false},
      {"-1", varBoolean, true},
      {"05/03/2024 14:07:09", varDate, VarFromDateTime(SomeDay)},
      {WideString(u"12"), varByte, Byte(12)},
      // numbers to numbers; floats round to the nearest, ties to even
      {3.7, varInteger, 4},
      {-3.5, varInteger, -4},
      {4.5, varInt64, Int64(4)},
      {Currency{25000}, varInteger, 2},
      {Currency{35000}, varInteger, 4},
      {Currency{-25000}, varInteger, -2},
      {Currency{25001}, varInteger, 3},
      {255, varByte, Byte(255)},
      {-128, varShortInt, ShortInt(-128)},
      {Int64(4294967295LL), varLongWord, 4294967295u},
      {1.5, varCurrency, Currency{15000}},
      {7, varCurrency, Currency{70000}},
      {Currency{15000}, varDouble, 1.5},
      {UInt64(UINT64_MAX), varDouble, Big},
      {1.5, varSingle, 1.5f},
      {45351.5, varDate, VarFromDateTime(45351.5)},
      {VarFromDateTime(45351.5), varDouble, 45351.5},
      // Booleans are -1 as signed numbers, 1 as unsigned ones
      {true, varInteger, -1},
      {true, varByte, Byte(1)},
      {true, varDouble, -1.0},
      {false, varInt64, Int64(0)},
      {1, varBoolean, true},
      {0.0, varBoolean, false},
      {Currency{1}, varBoolean, true},
      // to text
      {1.5, varString, "1.5"},
      {42, varOleStr, WideString(u"42")},
      {true, varString, "True"},
      {Currency{-1}, varString, "-0.0001"},
      {WideString(u"\u00E9"), varString, "\u00E9"},
      // Empty reads as zero, "" and False; Null stays Null
      {Variant(), varInteger, 0},
      {Variant(), varString, ""},
      {Variant(), varBoolean, false},
      {Variant(), varNull, Null()},
      {Null(), varEmpty, Variant()},
      {Null(), varNull, Null()},
      {1, varEmpty, Variant()},
  };
  for (const TCase& C : Cases) {
    // The label calls VarToStr on the source value, which raises for an Error value, so rows of
    // that type don't fit in this table.
    SCOPED_TRACE(VarToStr(C.From) + " to " + VarTypeAsText(C.To));
    Variant R = VarAsType(C.From, C.To);
    // The type needs its own check because equality crosses types: an Integer 1 equals a Double
    // 1.0, so a right value in the wrong type would pass the next line.
    EXPECT_EQ(VarType(R), C.To);
    EXPECT_TRUE(R == C.Expected) << VarToStr(R);
  }
  // The Unicode string type is a target of its own, with the same text.
  Variant U = VarAsType(12, varUString);
  EXPECT_EQ(VarType(U), varUString);
  EXPECT_EQ(U.AsString(), "12");
}

TEST(Variants, ConversionsThatCannotWorkRaise) {
  struct TCase {
    Variant From;
    TVarType To;
    const char* ClassName;
    const char* Message;
  };
  // These names keep the rows short. A cast error means that there is no conversion between the
  // types or that the text can't be read; an overflow error means that a number was found but
  // doesn't fit the target.
  const char* Cast = "EVariantTypeCastError";
  const char* Overflow = "EVariantOverflowError";
  // The message names the type of the source value, not a step in between: "70000" is a readable
  // number above the Word limit of 65535, yet the text says String. NaN counts as overflow for an
  // integer target. INT64_MAX can't become Currency because scaling it by 10000 exceeds 64 bits.
  const TCase Cases[] = {
      {"abc", varInteger, Cast, "Could not convert variant of type (String) into type (Integer)"},
      {"", varDouble, Cast, "Could not convert variant of type (String) into type (Double)"},
      {Null(), varInteger, Cast, "Could not convert variant of type (Null) into type (Integer)"},
      {Null(), varString, Cast, "Could not convert variant of type (Null) into type (String)"},
      {"abc", varBoolean, Cast, "Could not convert variant of type (String) into type (Boolean)"},
      {"abc", varDate, Cast, "Could not convert variant of type (String) into type (Date)"},
      {WideString(u"x"), varInteger, Cast,
       "Could not convert variant of type (OleStr) into type (Integer)"},
      {VarAsError(1), varInteger, Cast,
       "Could not convert variant of type (Error) into type (Integer)"},
      {1, varError, Cast, "Could not convert variant of type (Integer) into type (Error)"},
      {1, varNull, Cast, "Could not convert variant of type (Integer) into type (Null)"},
      {1, varDispatch, Cast, "Could not convert variant of type (Integer) into type (Dispatch)"},
      {1, varArray | varInteger, Cast,
       "Could not convert variant of type (Integer) into type (Array Integer)"},
      {300, varByte, Overflow,
       "Overflow while converting variant of type (Integer) into type (Byte)"},
      {-1, varLongWord, Overflow,
       "Overflow while converting variant of type (Integer) into type (LongWord)"},
      {-129, varShortInt, Overflow,
       "Overflow while converting variant of type (Integer) into type (ShortInt)"},
      {1e10, varInteger, Overflow,
       "Overflow while converting variant of type (Double) into type (Integer)"},
      {std::nan(""), varInt64, Overflow,
       "Overflow while converting variant of type (Double) into type (Int64)"},
      {1e300, varSingle, Overflow,
       "Overflow while converting variant of type (Double) into type (Single)"},
      {1e300, varCurrency, Overflow,
       "Overflow while converting variant of type (Double) into type (Currency)"},
      {Int64(INT64_MAX), varCurrency, Overflow,
       "Overflow while converting variant of type (Int64) into type (Currency)"},
      {UInt64(UINT64_MAX), varInt64, Overflow,
       "Overflow while converting variant of type (UInt64) into type (Int64)"},
      {"70000", varWord, Overflow,
       "Overflow while converting variant of type (String) into type (Word)"},
      {"1e400", varDouble, Overflow,
       "Overflow while converting variant of type (String) into type (Double)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Message);
    // Catching the common base EVariantError lets one loop handle both kinds of error; the class
    // name in the row tells them apart.
    ExpectRaises<EVariantError>([&] { VarAsType(C.From, C.To); }, C.ClassName, C.Message);
  }
}

TEST(Variants, AccessorsConvertLikeVarAsType) {
  // One text value is read through several accessors in turn, which also shows that reading
  // doesn't change what it holds. As Currency, 12 becomes 12 * 10000 = 120000.
  Variant S("12");
  EXPECT_EQ(S.AsInteger(), 12);
  EXPECT_EQ(S.AsInt64(), 12);
  EXPECT_EQ(S.AsDouble(), 12.0);
  EXPECT_EQ(S.AsCurrency(), Currency{120000});
  EXPECT_TRUE(S.AsBoolean());
  EXPECT_EQ(S.AsWideString(), u"12");
  EXPECT_EQ(Variant(UInt64(UINT64_MAX)).AsUInt64(), UINT64_MAX);
  EXPECT_EQ(Variant(42).AsString(), "42");
  EXPECT_EQ(VarFromDateTime(SomeDay).AsDateTime(), SomeDay);
  EXPECT_EQ(Variant("05/03/2024 14:07:09").AsDateTime(), SomeDay);
  // Currency and text keep the digits that a Double would lose.
  EXPECT_EQ(Variant(Currency{1}).AsExtended(), 0.0001L);
  EXPECT_EQ(Variant("0.1").AsExtended(), 0.1L);
  // The digits beyond Double precision are already gone when 0.1 is stored as a Double, so the
  // expected value is the widened Double and not 0.1L as in the text case above.
  EXPECT_EQ(Variant(0.1).AsExtended(), static_cast<Extended>(0.1));
  // The accessor is strict about Null, as VarAsType is; VarToStr is the call that turns Null into
  // empty text.
  ExpectRaises<EVariantError>([] { Null().AsString(); }, "EVariantTypeCastError",
                              "Could not convert variant of type (Null) into type (String)");
  ExpectRaises<EVariantError>(
      [] { Variant(1e10).AsInteger(); }, "EVariantOverflowError",
      "Overflow while converting variant of type (Double) into type (Integer)");
}

TEST(Variants, CopiesAreIndependentValues) {
  Variant A("text");
  Variant B = A;
  // A changes its type as well as its value here, so B would lose its text if the two shared
  // storage.
  A = 5;
  EXPECT_EQ(B.AsString(), "text");
  // B isn't read again after the move; only C is known to hold the text from here on.
  Variant C = std::move(B);
  EXPECT_EQ(C.AsString(), "text");
  C.Clear();
  EXPECT_TRUE(VarIsEmpty(C));
  VarClear(A);
  EXPECT_TRUE(VarIsEmpty(A));
}

TEST(Variants, EqualityComparesValuesWithinAFamily) {
  struct TCase {
    Variant A, B;
    bool Equal;
  };
  // Numbers, Currency and dates form one family, both string types another; a Boolean equals only
  // a Boolean, although it converts to -1. UINT64_MAX and Int64(-1) have the same 64 bits, so
  // signedness must count. 9007199254740993 is 2^53 + 1 and would round to the other operand as a
  // Double, so an integer must be compared with a float exactly. Empty converts to 0 but doesn't
  // equal it.
  const TCase Cases[] = {
      {1, 1.0, true},
      {1, Byte(1), true},
      {Currency{15000}, 1.5, true},
      {Currency{10000}, 1, true},
      {VarFromDateTime(2.5), 2.5, true},
      {Null(), Null(), true},
      {Variant(), Variant(), true},
      {"a", WideString(u"a"), true},
      {true, true, true},
      {VarAsError(1), VarAsError(1), true},
      {1, "1", false},
      {Null(), Variant(), false},
      {"a", "A", false},
      {true, -1, false},
      {true, false, false},
      {UInt64(UINT64_MAX), Int64(-1), false},
      {Int64(9007199254740993LL), 9007199254740992.0, false},
      {VarAsError(1), VarAsError(2), false},
      {0, Variant(), false},
  };
  for (const TCase& C : Cases) {
    // The message is built only when the check fails, so the Error rows can stand here although
    // VarToStr raises for them.
    EXPECT_EQ(C.A == C.B, C.Equal) << VarToStr(C.A) << " / " << VarToStr(C.B);
    // The operands are swapped because the two sides often have different types, and the result
    // must not depend on which comes first.
    EXPECT_EQ(C.B == C.A, C.Equal) << VarToStr(C.A) << " / " << VarToStr(C.B);
  }
}

// [SECTION] Properties ----------------------------------------------------------------------------

enum TFruit { frApple, frPear, frPlum };
using TFruits = TSet<TFruit>;
DECLARE_TYPEINFO(TFruit);
DECLARE_TYPEINFO(TFruits);
// The order of the names fixes the numbers that the tests rely on. The values are 0, 1 and 2, and
// a set gives each one a bit: 1, 2 and 4. Hence the limits 0..2 for a fruit and 0..7 for a set;
// adding or moving a name changes both.
DEFINE_ENUM_TYPEINFO(TFruit, frApple, frPear, frPlum)
DEFINE_SET_TYPEINFO(TFruits, TFruit)

class TVariantHolder : public TObject {
  DECLARE_CLASS(TVariantHolder, TObject)
 public:
  // Backs the property Fixed, which is registered without a setter so that writing to it can be
  // refused.
  Integer GetFixed() const { return 7; }

  bool Flag = false;
  Integer Count = 0;
  Byte Level = 0;
  Cardinal Total = 0;
  Char Letter = u'a';
  TFruit Fruit = frPear;
  TFruits Fruits;
  Int64 Big = 0;
  UInt64 Huge = 0;
  Double Ratio = 0;
  Single Small = 0;
  TDateTime When = 0;
  TDate Day = 0;
  Currency Price;
  String Name;
  WideString Wide;
  // An object reference is the one kind of property here that variant access refuses, for reading
  // as well as writing.
  TVariantHolder* Other = nullptr;
  Variant Value;
};

}  // namespace

// Publishes the fields under the names that the tests look up at run time. The strings must match
// those in the test tables, since the compiler can't check them.
REGISTER_CLASS(TVariantHolder, "VariantsTest") {
  using T = TVariantHolder;
  // The same member pointer is given twice, once for reading and once for writing, so both go
  // straight to the field.
  B.Property("Flag", &T::Flag, &T::Flag);
  B.Property("Count", &T::Count, &T::Count);
  B.Property("Level", TypeInfo(Byte), &T::Level, &T::Level);
  B.Property("Total", TypeInfo(Cardinal), &T::Total, &T::Total);
  B.Property("Letter", TypeInfo(Char), &T::Letter, &T::Letter);
  B.Property("Fruit", TypeInfo(TFruit), &T::Fruit, &T::Fruit);
  B.Property("Fruits", TypeInfo(TFruits), &T::Fruits, &T::Fruits);
  B.Property("Big", TypeInfo(Int64), &T::Big, &T::Big);
  B.Property("Huge", TypeInfo(UInt64), &T::Huge, &T::Huge);
  B.Property("Ratio", &T::Ratio, &T::Ratio);
  B.Property("Small", TypeInfo(Single), &T::Small, &T::Small);
  B.Property("When", TypeInfo(TDateTime), &T::When, &T::When);
  B.Property("Day", TypeInfo(TDate), &T::Day, &T::Day);
  B.Property("Price", TypeInfo(Currency), &T::Price, &T::Price);
  B.Property("Name", &T::Name, &T::Name);
  B.Property("Wide", &T::Wide, &T::Wide);
  B.Property("Other", &T::Other, &T::Other);
  B.Property("Value", TypeInfo(Variant), &T::Value, &T::Value);
  // With a getter alone the property is read-only, and a write raises EPropertyError.
  B.Property("Fixed", &T::GetFixed);
}

namespace {

// Each test gets a fresh holder with its default field values, so no test depends on what another
// one wrote. Get and Set look the property up by name on every call and then go through the
// variant functions under test.
class VariantProperties : public ::testing::Test {
 protected:
  void SetUp() override { H = TVariantHolder::Create(); }
  // The fixture owns the holder and must free it here. TearDown also runs when a check in the test
  // body has failed.
  void TearDown() override { H->Free(); }
  Variant Get(const char* AName) { return GetVariantProp(H, FindPropInfo(H, AName)); }
  void Set(const char* AName, const Variant& AValue) {
    SetVariantProp(H, FindPropInfo(H, AName), AValue);
  }
  TVariantHolder* H = nullptr;
};

TEST_F(VariantProperties, EachKindReadsAsItsVariantType) {
  H->Flag = true;
  H->Count = -5;
  H->Level = 200;
  // This is above the Integer limit of 2147483647, so reading it back as varLongWord shows that
  // the sign bit isn't misread.
  H->Total = 4000000000u;
  H->Letter = u'\u00E9';
  H->Fruit = frPlum;
  // The set reads as a number with one bit for each member: frApple is bit 0 and frPlum is bit 2,
  // so 1 + 4 = 5.
  H->Fruits = {frApple, frPlum};
  H->Big = INT64_MIN;
  H->Huge = UINT64_MAX;
  H->Ratio = 0.1;
  // One half is exact in both Single and Double, so widening adds no stray digits and the value
  // can be compared directly.
  H->Small = 0.5f;
  H->When = SomeDay;
  H->Day = 45351;
  H->Price = Currency{12345};
  H->Name = "n\u00E4me";
  H->Wide = u"w\u00EFde";
  H->Value = "inside";
  struct TCase {
    const char* Name;
    TVarType Type;
    Variant Expected;
  };
  // Small ordinals are widened: a Byte, a character, an enumeration and a set all read as
  // varInteger, and a Single reads as varDouble. The Value property has no type of its own to
  // report and gives the type of the variant inside it, here a string.
  const TCase Cases[] = {
      {"Flag", varBoolean, true},
      {"Count", varInteger, -5},
      {"Level", varInteger, 200},
      {"Total", varLongWord, 4000000000u},
      {"Letter", varInteger, 0xE9},
      {"Fruit", varInteger, 2},
      {"Fruits", varInteger, 5},
      {"Big", varInt64, Int64(INT64_MIN)},
      {"Huge", varUInt64, UInt64(UINT64_MAX)},
      {"Ratio", varDouble, 0.1},
      {"Small", varDouble, 0.5},
      {"When", varDate, VarFromDateTime(SomeDay)},
      {"Day", varDate, VarFromDateTime(45351)},
      {"Price", varCurrency, Currency{12345}},
      {"Name", varString, "n\u00E4me"},
      {"Wide", varOleStr, WideString(u"w\u00EFde")},
      {"Value", varString, "inside"},
      {"Fixed", varInteger, 7},
  };
  for (const TCase& C : Cases) {
    Variant V = Get(C.Name);
    EXPECT_EQ(VarType(V), C.Type) << C.Name;
    EXPECT_TRUE(V == C.Expected) << C.Name << ": " << VarToStr(V);
  }
}

TEST_F(VariantProperties, WritingConvertsToThePropertyType) {
  Set("Flag", "True");
  EXPECT_TRUE(H->Flag);
  Set("Flag", 0);
  EXPECT_FALSE(H->Flag);
  Set("Count", "42");
  EXPECT_EQ(H->Count, 42);
  // The tie rounds to even, as in VarAsType, so 2.5 is stored as 2.
  Set("Level", 2.5);
  EXPECT_EQ(H->Level, 2);
  Set("Total", Int64(4294967295LL));
  EXPECT_EQ(H->Total, 4294967295u);
  // A character accepts text or a number. This text is two bytes in UTF-8 but one UTF-16 unit, so
  // it fits a single Char; a number, as in the next call, is taken as the character code.
  Set("Letter", "\u00E9");
  EXPECT_EQ(H->Letter, u'\u00E9');
  Set("Letter", 66);
  EXPECT_EQ(H->Letter, u'B');
  // An enumeration takes either the name of a value or its number.
  Set("Fruit", "frApple");
  EXPECT_EQ(H->Fruit, frApple);
  Set("Fruit", 1);
  EXPECT_EQ(H->Fruit, frPear);
  Set("Fruits", "[frPear, frPlum]");
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(H->Fruits, (TFruits{frPear, frPlum}));
  // A number is read as the bit mask of the set, so 1 means bit 0, which is frApple, and not a set
  // of one unnamed element.
  Set("Fruits", 1);
  EXPECT_EQ(H->Fruits, TFruits{frApple});
  Set("Big", "-9223372036854775808");
  EXPECT_EQ(H->Big, INT64_MIN);
  Set("Huge", UInt64(UINT64_MAX));
  EXPECT_EQ(H->Huge, UINT64_MAX);
  Set("Ratio", Currency{15000});
  EXPECT_EQ(H->Ratio, 1.5);
  Set("Small", "0.25");
  EXPECT_EQ(H->Small, 0.25f);
  Set("When", "05/03/2024 14:07:09");
  EXPECT_EQ(H->When, SomeDay);
  Set("Day", VarFromDateTime(45351));
  EXPECT_EQ(H->Day, 45351);
  // Currency takes text exactly, with no binary rounding on the way.
  Set("Price", "0.1");
  EXPECT_EQ(H->Price, Currency{1000});
  // The largest Currency would round up to 2^63 as a Double and no longer fit, so this passes only
  // if the count travels as an integer.
  Set("Price", VarFromCurrency(Currency{INT64_MAX}));
  EXPECT_EQ(H->Price, Currency{INT64_MAX});
  Set("Name", 1.5);
  EXPECT_EQ(H->Name, "1.5");
  Set("Wide", "\U0001F600");
  EXPECT_EQ(H->Wide, u"\U0001F600");
  // A Variant property can hold Null itself, whereas the Boolean property in the next test refuses
  // it.
  Set("Value", Null());
  EXPECT_TRUE(VarIsNull(H->Value));
}

TEST_F(VariantProperties, RefusedValuesLeaveThePropertyUnchanged) {
  // These starting values differ from the type defaults and from the refused values, so a write
  // that slipped through or reset a field would show in the checks at the end.
  H->Count = 3;
  H->Level = 9;
  H->Fruit = frPear;
  H->Fruits = {frPear};
  H->Small = 1;
  H->Flag = true;
  struct TCase {
    const char* Property;
    Variant Value;
    const char* ClassName;
    const char* Message;
  };
  // Ordinals are converted to Int64 first and checked against the property's range afterwards.
  // That's why "abc" for Count fails with a message about Int64, while 1 << 40 converts well and
  // then fails on the range. In "[frApple, frBanana]" the first name is valid, so this row also
  // shows that a set isn't stored in part.
  const TCase Cases[] = {
      {"Level", 300, "EPropertyConvertError",
       "Value 300 is out of range for property Level (0..255)"},
      {"Level", -1, "EPropertyConvertError",
       "Value -1 is out of range for property Level (0..255)"},
      {"Count", Int64(1) << 40, "EPropertyConvertError",
       "Value 1099511627776 is out of range for property Count (-2147483648..2147483647)"},
      {"Fruit", 3, "EPropertyConvertError", "Value 3 is out of range for property Fruit (0..2)"},
      {"Fruit", "frBanana", "EPropertyConvertError", "Invalid enumeration name: frBanana"},
      {"Fruits", "[frApple, frBanana]", "EPropertyConvertError",
       "Invalid property element: frBanana"},
      {"Fruits", 8, "EPropertyConvertError", "Value 8 is out of range for property Fruits (0..7)"},
      {"Count", "abc", "EVariantTypeCastError",
       "Could not convert variant of type (String) into type (Int64)"},
      {"Flag", Null(), "EVariantTypeCastError",
       "Could not convert variant of type (Null) into type (Boolean)"},
      {"Small", 1e300, "EVariantOverflowError",
       "Overflow while converting variant of type (Double) into type (Single)"},
      {"Other", 1, "EPropertyConvertError", "Invalid property type: Other"},
      {"Fixed", 1, "EPropertyError", "Property Fixed is read-only"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Message);
    // The rows mix property errors with variant errors, so the common base Exception is caught and
    // the class name in each row tells them apart.
    ExpectRaises<Exception>([&] { Set(C.Property, C.Value); }, C.ClassName, C.Message);
  }
  // One look at the end is enough, since no row is meant to succeed: any write that got through
  // would still be visible here.
  EXPECT_EQ(H->Count, 3);
  EXPECT_EQ(H->Level, 9);
  EXPECT_EQ(H->Fruit, frPear);
  EXPECT_EQ(H->Fruits, TFruits{frPear});
  EXPECT_EQ(H->Small, 1.0f);
  EXPECT_TRUE(H->Flag);
  // Reading an object property is refused with the same error as writing it.
  ExpectRaises<Exception>([&] { Get("Other"); }, "EPropertyConvertError",
                          "Invalid property type: Other");
}

}  // namespace
