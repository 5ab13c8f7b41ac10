// Cursors: the identifier table and its conversions, the TCursor type information, and the stream
// layer's use of the identifiers.

#include <gtest/gtest.h>

#include "support/StreamTestText.h"

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Writer.h"
#include "controls/Cursors.h"
#include "rtl/Streams.h"

#include <vector>

namespace {

// A component with a published TCursor property, as controls have.
class TCurHolder : public TComponent {
  DECLARE_CLASS(TCurHolder, TComponent)
 public:
  using TComponent::TComponent;
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor AValue) { FCursor = AValue; }

 private:
  // Matches the Default(crDefault) of the registration below, so a holder nobody has touched
  // counts as unchanged and the writer leaves its Cursor out.
  TCursor FCursor = crDefault;
};

// GetCursorValues hands out one name per call. The captureless lambda gets the local vector back
// through AData, so the names land in the order of the calls.
std::vector<String> AllCursorNames() {
  std::vector<String> Names;
  GetCursorValues(TGetStrProc::Bind(
      [](void* AData, const String& S) { static_cast<std::vector<String>*>(AData)->push_back(S); },
      &Names));
  return Names;
}

struct TCursorCase {
  TCursor Value;
  const char* Ident;
};

// Every standard cursor with its documented number, in the order GetCursorValues lists them.
const TCursorCase CursorCases[] = {
    {0, "crDefault"},     {-1, "crNone"},     {-2, "crArrow"},      {-3, "crCross"},
    {-4, "crIBeam"},      {-6, "crSizeNESW"}, {-7, "crSizeNS"},     {-8, "crSizeNWSE"},
    {-9, "crSizeWE"},     {-10, "crUpArrow"}, {-11, "crHourGlass"}, {-12, "crDrag"},
    {-13, "crNoDrop"},    {-14, "crHSplit"},  {-15, "crVSplit"},    {-16, "crMultiDrag"},
    {-17, "crSQLWait"},   {-18, "crNo"},      {-19, "crAppStart"},  {-20, "crHelp"},
    {-21, "crHandPoint"}, {-22, "crSizeAll"},
};

}  // namespace

// The property is registered with TypeInfo(TCursor) rather than a plain integer type, because the
// stream layer looks up the identifier conversions by that type information.
REGISTER_CLASS(TCurHolder, "CursorsTest") {
  B.Property("Cursor", TypeInfo(TCursor), &TCurHolder::GetCursor, &TCurHolder::SetCursor)
      .Default(crDefault);
}

TEST(Cursors, ConstantsHaveTheDocumentedNumbers) {
  EXPECT_EQ(crHandPoint, -21);
  EXPECT_EQ(crSizeAll, -22);
  // Two names for one number: -22 turns back into crSizeAll, never into crSize.
  EXPECT_EQ(crSize, crSizeAll);
  EXPECT_EQ(crHourGlass, -11);
  EXPECT_EQ(crIBeam, -4);
  EXPECT_EQ(crSizeNESW, -6);
}

TEST(Cursors, IdentifiersAndNumbersRoundTrip) {
  for (const TCursorCase& C : CursorCases) {
    SCOPED_TRACE(C.Ident);
    EXPECT_EQ(CursorToString(C.Value), C.Ident);
    EXPECT_EQ(StringToCursor(C.Ident), C.Value);
    // Starts at 1, a number no entry of CursorCases has, so a conversion that returned true
    // without writing V would fail the next check.
    Integer V = 1;
    EXPECT_TRUE(IdentToCursor(C.Ident, V));
    EXPECT_EQ(V, C.Value);
    String S;
    EXPECT_TRUE(CursorToIdent(C.Value, S));
    EXPECT_EQ(S, C.Ident);
  }
  // Identifiers ignore case; the older name crSize still reads.
  EXPECT_EQ(StringToCursor("CRHANDPOINT"), crHandPoint);
  EXPECT_EQ(StringToCursor("crSize"), crSizeAll);
  // Numbers without a name: -5 (a gap), the application's own cursors, the range's ends.
  const std::pair<TCursor, const char*> Numbers[] = {
      {-5, "-5"}, {1, "1"}, {-23, "-23"}, {32767, "32767"}, {-32768, "-32768"}};
  // Without a name the number itself is the text: -5 becomes "-5" and reads back as -5, while
  // CursorToIdent reports false instead of making up a name.
  for (const auto& [Value, Text] : Numbers) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(CursorToString(Value), Text);
    EXPECT_EQ(StringToCursor(Text), Value);
    String S;
    EXPECT_FALSE(CursorToIdent(Value, S));
  }
  // The $ prefix marks hexadecimal, so $10 reads as 16.
  EXPECT_EQ(StringToCursor("$10"), 16);
}

// The numeric cases lie just outside the 16-bit range of TCursor or far beyond it. Cut down to 16
// bits, 32768 would pass as -32768 and $10000 as 0, which is crDefault, so the range must be
// checked before narrowing.
TEST(Cursors, BadTextRaisesTheConversionError) {
  for (const char* Bad : {"", "crNoSuchCursor", "cr", "12x", "32768", "-32769", "$10000"}) {
    SCOPED_TRACE(Bad);
    EXPECT_THROW(StringToCursor(Bad), EConvertError);
    Integer V = 7;
    // Only the two texts that look like identifiers go to IdentToCursor; it must return false and
    // leave V at its 7.
    if (Bad[0] == 'c') {
      EXPECT_FALSE(IdentToCursor(Bad, V));
      EXPECT_EQ(V, 7);
    }
  }
}

TEST(Cursors, ValuesAreListedOnceEachInTheOrderOfTheirNumbers) {
  const std::vector<String> Names = AllCursorNames();
  // Stops the test on a size mismatch, since the loop below indexes CursorCases by the position in
  // Names.
  ASSERT_EQ(Names.size(), std::size(CursorCases));
  for (size_t I = 0; I < Names.size(); ++I) EXPECT_EQ(Names[I], CursorCases[I].Ident);
  size_t Count = 0;
  const TIdentMapEntry* Table = CursorIdentTable(Count);
  ASSERT_EQ(Count, Names.size());
  // The table ends with crSizeAll and is as long as the listed names, so the alias crSize has no
  // entry in it.
  EXPECT_EQ(Table[Count - 1].Value, crSizeAll);
}

TEST(Cursors, TheTypeHasItsOwnTypeInformation) {
  PTypeInfo T = TypeInfo(TCursor);
  ASSERT_NE(T, nullptr);
  // TCursor holds the same range as SmallInt but must stay a distinct type, or every SmallInt
  // property would share its cursor identifiers.
  EXPECT_NE(T, TypeInfo(SmallInt));
  EXPECT_NE(T, TypeInfo(Integer));
  EXPECT_EQ(T->Name, "TCursor");
  EXPECT_EQ(T->Kind, tkInteger);
  EXPECT_EQ(T->OrdType, otSWord);
  EXPECT_EQ(T->MinValue, -32768);
  EXPECT_EQ(T->MaxValue, 32767);
  PPropInfo P = GetPropInfo(TCurHolder::StaticClass(), "Cursor");
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PropType, T);
}

TEST(Cursors, StreamsWriteAndReadTheIdentifiers) {
  // Both directions must be registered for the type: the writer needs number to identifier, the
  // reader the reverse.
  ASSERT_NE(FindIntToIdent(TypeInfo(TCursor)), nullptr);
  ASSERT_NE(FindIdentToInt(TypeInfo(TCursor)), nullptr);
  const std::pair<TCursor, const char*> Cases[] = {
      {crHandPoint, "Cursor = crHandPoint"},
      {crSizeAll, "Cursor = crSizeAll"},
      {crNone, "Cursor = crNone"},
      {5, "Cursor = 5"},
      {-5, "Cursor = -5"},
  };
  for (const auto& [Value, Line] : Cases) {
    SCOPED_TRACE(Line);
    TCurHolder* A = TCurHolder::Create(nullptr);
    A->SetName("Holder");
    A->SetCursor(Value);
    const String Text = ComponentToText(A);
    EXPECT_NE(Text.find(Line), String::npos) << Text;
    // A new holder starts at crDefault and no case uses that value, so B can only match if the
    // text was really read.
    TCurHolder* B = TCurHolder::Create(nullptr);
    TextToComponent(Text, B);
    EXPECT_EQ(B->GetCursor(), Value);
    A->Free();
    B->Free();
  }
  // The default is not written; the older name and any case read; an unknown name is refused.
  TCurHolder* C = TCurHolder::Create(nullptr);
  C->SetName("Holder");
  // Neither the object's name nor its class name contains "Cursor", so finding the word would mean
  // the property was written.
  EXPECT_EQ(ComponentToText(C).find("Cursor"), String::npos);
  TextToComponent("object Holder: TCurHolder\n  Cursor = crSize\nend\n", C);
  EXPECT_EQ(C->GetCursor(), crSizeAll);
  TextToComponent("object Holder: TCurHolder\n  Cursor = CRHELP\nend\n", C);
  EXPECT_EQ(C->GetCursor(), crHelp);
  EXPECT_THROW(TextToComponent("object Holder: TCurHolder\n  Cursor = crBogus\nend\n", C),
               EReadError);
  // The refused text leaves the value of the previous read in place.
  EXPECT_EQ(C->GetCursor(), crHelp);
  C->Free();
}
