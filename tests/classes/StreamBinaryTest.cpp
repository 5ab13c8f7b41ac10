// The binary form: the writer's bytes for a small form, and every value type through
// binary -> text -> binary, including the forms other writers use.

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace {

// Writes two uppercase digits per byte, high half first, with one space between bytes: {0x02,
// 0x0A} gives "02 0A". The tables below are compared as text, so they must keep exactly this
// spelling.
std::string Hex(const TBytes& ABytes) {
  static const char* Digits = "0123456789ABCDEF";
  std::string R;
  for (size_t I = 0; I < ABytes.size(); ++I) {
    if (I) R += ' ';
    R += Digits[ABytes[I] >> 4];
    R += Digits[ABytes[I] & 15];
  }
  return R;
}

// Reads the spelling of Hex back, two digits per byte; spaces before a byte are skipped.
TBytes FromHex(const std::string& AHex) {
  TBytes R;
  for (size_t I = 0; I + 1 < AHex.size() + 1;) {
    while (I < AHex.size() && AHex[I] == ' ') ++I;
    if (I >= AHex.size()) break;
    R.push_back(static_cast<Byte>(std::stoi(AHex.substr(I, 2), nullptr, 16)));
    I += 2;
  }
  return R;
}

// Puts the length in one byte before the text: "TX" becomes 02 54 58. The cast keeps the low eight
// bits, so S may hold at most 255 bytes.
std::string Short(const std::string& S) { return std::string(1, static_cast<char>(S.size())) + S; }

// "object X: TX" with the one property P, whose value AWrite writes.
TBytes OnePropertyStream(const std::function<void(TWriter*)>& AWrite) {
  TBytesStream* S = TBytesStream::Create();
  TWriter* W = TWriter::Create(S, 64);
  W->WriteSignature();
  W->WriteStr("TX");
  W->WriteStr("X");
  W->WriteStr("P");
  AWrite(W);
  // The first end closes the property list, the second the empty list of children. ValueBytes cuts
  // off exactly these two bytes.
  W->WriteListEnd();
  W->WriteListEnd();
  W->Free();
  // Copied into R before the stream that holds the bytes is freed.
  TBytes R = StreamBytes(S);
  S->Free();
  return R;
}

// The bytes of P's value in such a stream.
TBytes ValueBytes(const TBytes& AStream) {
  // Each name takes a length byte plus its characters, so the value begins at index 11. Changing
  // the names in OnePropertyStream means changing this sum.
  const size_t Start = 4 + 3 + 2 + 2;  // signature, "TX", "X", "P"
  return TBytes(AStream.begin() + Start, AStream.end() - 2);
}

// The value follows "P = " directly, so the expected text of a value that wraps starts with its
// own line break and indentation.
std::string OnePropertyText(const std::string& AValue) {
  return "object X: TX\r\n  P = " + AValue + "\r\nend\r\n";
}

struct TValueCase {
  const char* Label;
  std::function<void(TWriter*)> Write;
  std::string Text;
  // The value's bytes; empty: not checked.
  std::string Bytes;
};

std::string Repeat(char C, size_t N) { return std::string(N, C); }

std::vector<TValueCase> ValueCases() {
  // The bytes 00 to 27 (hex) need two lines of text, 32 bytes and then 8. The case's lambda
  // captures a copy, since it runs after this function has returned.
  TBytes Binary40;
  for (int I = 0; I < 40; ++I) Binary40.push_back(static_cast<Byte>(I));
  std::string Hex40 = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
  // Integers are expected in the narrowest width that holds them: -128 takes one byte, 300 two (2C
  // 01, low byte first), -70000 four and 5000000000 eight. Three Cyrillic letters take 6 bytes in
  // UTF-8 and in UTF-16 and are stored as UTF-16, while the five letters of the mostly ASCII case
  // take 6 bytes in UTF-8 against 10 and are stored as UTF-8.
  return {
      {"int8 zero", [](TWriter* W) { W->WriteInteger(0); }, "0", "02 00"},
      {"int8 smallest", [](TWriter* W) { W->WriteInteger(-128); }, "-128", "02 80"},
      {"int16", [](TWriter* W) { W->WriteInteger(300); }, "300", "03 2C 01"},
      {"int32", [](TWriter* W) { W->WriteInteger(-70000); }, "-70000", "04 90 EE FE FF"},
      {"int64", [](TWriter* W) { W->WriteInteger(5000000000LL); }, "5000000000",
       "13 00 F2 05 2A 01 00 00 00"},
      {"extended fixed", [](TWriter* W) { W->WriteFloat(1.5L); }, "1.500000000000000000",
       "05 00 00 00 00 00 00 00 C0 FF 3F"},
      {"extended negative zero", [](TWriter* W) { W->WriteFloat(-0.0L); }, "-0.000000000000000000",
       "05 00 00 00 00 00 00 00 00 00 80"},
      {"extended that fixed notation loses", [](TWriter* W) { W->WriteFloat(1.0L / 3); },
       "3.3333333333333333334E-1", ""},
      {"extended large", [](TWriter* W) { W->WriteFloat(1e30L); }, "1E30", ""},
      {"extended tiny", [](TWriter* W) { W->WriteFloat(-2.5e-300L); }, "-2.5E-300", ""},
      {"single", [](TWriter* W) { W->WriteSingle(1.5f); }, "1.5s", "0F 00 00 C0 3F"},
      {"single inexact", [](TWriter* W) { W->WriteSingle(0.1f); }, "0.100000001490116s", ""},
      {"currency as value times 10000",
       [](TWriter* W) { W->WriteCurrency(Currency::FromValue(15000)); }, "15000c",
       "10 98 3A 00 00 00 00 00 00"},
      {"currency extreme", [](TWriter* W) { W->WriteCurrency(Currency::FromValue(INT64_MIN)); },
       "-9223372036854775808c", ""},
      {"date", [](TWriter* W) { W->WriteDate(45000.5); }, "45000.5d", "11 00 00 00 00 10 F9 E5 40"},
      {"date with full double precision", [](TWriter* W) { W->WriteDate(45000.123456789012); },
       "45000.12345678901d", ""},
      {"ascii string", [](TWriter* W) { W->WriteString("abc"); }, "'abc'", "06 03 61 62 63"},
      {"empty string", [](TWriter* W) { W->WriteString(""); }, "''", "06 00"},
      {"quote as #39", [](TWriter* W) { W->WriteString("It's"); }, "'It'#39's'", ""},
      {"control characters joined", [](TWriter* W) { W->WriteString("a\r\nb"); }, "'a'#13#10'b'",
       ""},
      {"cyrillic as UTF-16", [](TWriter* W) { W->WriteString("\xD0\x9F\xD1\x80\xD0\xB8"); },
       "#1055#1088#1080", "12 03 00 00 00 1F 04 40 04 38 04"},
      {"mostly ASCII as UTF-8", [](TWriter* W) { W->WriteString("h\xC3\xA9llo"); }, "'h'#233'llo'",
       "14 06 00 00 00 68 C3 A9 6C 6C 6F"},
      {"astral character as two units", [](TWriter* W) { W->WriteString("\xF0\x9F\x98\x80"); },
       "#55357#56832", "12 02 00 00 00 3D D8 00 DE"},
      {"lone surrogate kept", [](TWriter* W) { W->WriteWideString(WideString(1, Char(0xD800))); },
       "#55296", "12 01 00 00 00 00 D8"},
      {"long string", [](TWriter* W) { W->WriteString(Repeat('x', 100)); },
       "\r\n    '" + Repeat('x', 64) + "' +\r\n    '" + Repeat('x', 36) + "'", ""},
      {"long string breaking at a #n",
       [](TWriter* W) { W->WriteString(Repeat('a', 63).append("'bbb")); },
       "\r\n    '" + Repeat('a', 63) + "'#39 +\r\n    'bbb'", ""},
      {"string past 255 bytes", [](TWriter* W) { W->WriteString(Repeat('y', 300)); },
       "\r\n    '" + Repeat('y', 64) + "' +\r\n    '" + Repeat('y', 64) + "' +\r\n    '" +
           Repeat('y', 64) + "' +\r\n    '" + Repeat('y', 64) + "' +\r\n    '" + Repeat('y', 44) +
           "'",
       ""},
      {"identifier", [](TWriter* W) { W->WriteIdent("stRed"); }, "stRed", "07 05 73 74 52 65 64"},
      {"dotted identifier", [](TWriter* W) { W->WriteIdent("Form2.Button1"); }, "Form2.Button1",
       ""},
      {"true", [](TWriter* W) { W->WriteBoolean(true); }, "True", "09"},
      {"false", [](TWriter* W) { W->WriteIdent("false"); }, "False", "08"},
      {"nil", [](TWriter* W) { W->WriteIdent("nil"); }, "nil", "0D"},
      {"null", [](TWriter* W) { W->WriteIdent("Null"); }, "Null", "00"},
      {"set", [](TWriter* W) { W->WriteSet(TypeInfo(TStEnumSet), 5); }, "[steOne, steThree]",
       "0B 06 73 74 65 4F 6E 65 08 73 74 65 54 68 72 65 65 00"},
      {"empty set", [](TWriter* W) { W->WriteSet(TypeInfo(TStEnumSet), 0); }, "[]", "0B 00"},
      {"list",
       [](TWriter* W) {
         // Gives 01 for the begin, 02 01 for the integer, 06 01 61 for the string and 00 for the
         // end. List elements carry no names.
         W->WriteListBegin();
         W->WriteInteger(1);
         W->WriteString("a");
         W->WriteListEnd();
       },
       "(\r\n    1\r\n    'a')", "01 02 01 06 01 61 00"},
      {"nested list",
       [](TWriter* W) {
         W->WriteListBegin();
         W->WriteListBegin();
         W->WriteIdent("x");
         W->WriteListEnd();
         W->WriteListEnd();
       },
       "(\r\n    (\r\n      x))", ""},
      {"Null inside a list stays a name",
       [](TWriter* W) {
         W->WriteListBegin();
         // Written by hand as a vaIdent value, because WriteIdent("Null") gives the single byte
         // 00, as the "null" case shows, and inside a list that byte is the end marker.
         W->WriteValue(vaIdent);
         W->WriteStr("Null");
         W->WriteListEnd();
       },
       "(\r\n    Null)", "01 07 04 4E 75 6C 6C 00"},
      {"empty list",
       [](TWriter* W) {
         W->WriteListBegin();
         W->WriteListEnd();
       },
       "()", "01 00"},
      {"binary", [Binary40](TWriter* W) { W->WriteBinary(Binary40.data(), 40); },
       "{\r\n    " + Hex40 + "\r\n    2021222324252627}", ""},
      {"empty binary", [](TWriter* W) { W->WriteBinary(nullptr, 0); }, "{}", "0A 00 00 00 00"},
      {"collection",
       [](TWriter* W) {
         W->WriteValue(vaCollection);
         W->WriteListBegin();
         W->WriteStr("A");
         W->WriteInteger(1);
         W->WriteListEnd();
         // An integer before an item's list is its index: 02 03 ahead of 01 becomes "item [3]".
         // The first item has none and reads as plain "item".
         W->WriteInteger(3);
         W->WriteListBegin();
         W->WriteListEnd();
         // Ends the collection itself. It has no begin marker of its own; the items follow the
         // vaCollection byte directly.
         W->WriteListEnd();
       },
       "<\r\n    item\r\n      A = 1\r\n    end\r\n    item [3]\r\n    end>",
       "0E 01 01 41 02 01 00 02 03 01 00 00"},
      {"empty collection",
       [](TWriter* W) {
         W->WriteValue(vaCollection);
         W->WriteListEnd();
       },
       "<>", "0E 00"},
  };
}

}  // namespace

TEST(StreamBinaryTest, WriterWritesTheFrameworksBytes) {
  TStForm* Form = TStForm::Create(nullptr);
  Form->SetName("Form1");
  TStThing* Thing = TStThing::Create(Form);
  Thing->SetName("Thing1");
  Thing->SetInt(5);
  Thing->SetText("Hi");
  TStControl* Button = TStControl::Create(Form);
  Button->SetName("Button1");
  Button->SetParent(Form);
  Button->SetLeft(8);
  Button->SetCaption("OK");
  Button->SetOnClick(TNotifyEvent::Bind<&TStForm::ButtonClick>(Form));

  // Form1 stores no properties, so its property list ends at once and the children follow. Each
  // child closes with two zeros, and the last zero closes the root's children. The zeros are added
  // as characters because a literal converted from a C string would stop at its first zero.
  std::string Expected = "TPF0" + Short("TStForm") + Short("Form1") + '\0' + Short("TStThing") +
                         Short("Thing1") + Short("Int") + "\x02\x05" + Short("Text") +
                         "\x06\x02Hi" + '\0' + '\0' + Short("TStControl") + Short("Button1") +
                         Short("Left") + "\x02\x08" + Short("Caption") + "\x06\x02OK" +
                         Short("OnClick") + "\x07" + Short("ButtonClick") + '\0' + '\0' + '\0';
  TBytes Binary = WriteToBytes(Form);
  EXPECT_EQ(Hex(ToBytes(Expected)), Hex(Binary));
  EXPECT_EQ(Lines({"object Form1: TStForm", "  object Thing1: TStThing", "    Int = 5",
                   "    Text = 'Hi'", "  end", "  object Button1: TStControl", "    Left = 8",
                   "    Caption = 'OK'", "    OnClick = ButtonClick", "  end", "end"}),
            BinaryToText(Binary));
  Form->Free();
}

// The stored type must survive the trip as well as the value. That is what the suffixes are for:
// 1.5 held as Single becomes "1.5s" and returns as type 0F, while a plain "1.500000000000000000"
// returns as type 05.
TEST(StreamBinaryTest, EveryValueTypeThroughTextAndBack) {
  for (const TValueCase& C : ValueCases()) {
    SCOPED_TRACE(C.Label);
    TBytes Binary = OnePropertyStream(C.Write);
    if (!C.Bytes.empty()) {
      EXPECT_EQ(C.Bytes, Hex(ValueBytes(Binary)));
    }
    std::string Text = BinaryToText(Binary);
    EXPECT_EQ(OnePropertyText(C.Text), Text);
    EXPECT_EQ(Hex(Binary), Hex(TextToBinary(Text)));
    // The text this converter wrote comes back unchanged.
    EXPECT_EQ(Text, BinaryToText(TextToBinary(Text)));
  }
}

// Texts and binaries that this writer never produces are read and keep their meaning.
TEST(StreamBinaryTest, OtherSpellingsKeepTheirMeaning) {
  // "$FF" is 255, too large for a signed byte, so it takes two bytes; "$ffffffff" is the positive
  // 4294967295 and takes eight instead of wrapping to -1. The three spellings of 150 give the same
  // bytes, and "1.5E4c" is the scaled currency value 15000.
  struct TCase {
    const char* Text;
    const char* Bytes;
  } Cases[] = {
      {"$FF", "03 FF 00"},
      {"$ffffffff", "13 FF FF FF FF 00 00 00 00"},
      {"1.5E2", "05 00 00 00 00 00 00 00 96 06 40"},
      {"150.0", "05 00 00 00 00 00 00 00 96 06 40"},
      {"1.5e+2", "05 00 00 00 00 00 00 00 96 06 40"},
      {"1.5E4c", "10 98 3A 00 00 00 00 00 00"},
      {"1.5S", "0F 00 00 C0 3F"},
      {"4.50005E4d", "11 00 00 00 00 10 F9 E5 40"},
      {"'a' + 'b'", "06 02 61 62"},
      {"'a'\r\n  +\r\n  'b'", "06 02 61 62"},
      {"'a'#$42#67", "06 03 61 42 43"},
      {"'it''s'", "06 04 69 74 27 73"},
      {"#55357#56832", "12 02 00 00 00 3D D8 00 DE"},
      {"#128512", "12 02 00 00 00 3D D8 00 DE"},
      {"'\xC3\xA9'", "12 01 00 00 00 E9 00"},
      {"[ steOne ,steTwo ]", "0B 06 73 74 65 4F 6E 65 06 73 74 65 54 77 6F 00"},
      {"{ 0a 0B\r\n 0c }", "0A 03 00 00 00 0A 0B 0C"},
      {"TRUE", "09"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TBytes Binary = TextToBinary(std::string("object X: TX\r\n  P = ") + C.Text + "\r\nend\r\n");
    EXPECT_EQ(C.Bytes, Hex(ValueBytes(Binary)));
  }

  // Text that is not UTF-8 is the framework's ANSI text (Windows-1252).
  TBytes Ansi = TextToBinary("object X: TX\r\n  P = '\xE9\x80'\r\nend\r\n");
  // E9 becomes U+00E9 and 80 becomes the euro sign, U+20AC, each stored low byte first.
  EXPECT_EQ("12 02 00 00 00 E9 00 AC 20", Hex(ValueBytes(Ansi)));

  // LF and CR line ends read as CR LF ones do.
  std::string Crlf = Lines({"object X: TX", "  P = 1", "  object Y: TY", "  end", "end"});
  std::string Lf = "object X: TX\n  P = 1\n  object Y: TY\n  end\nend\n";
  // The last "end" has no line end after it, so the end of the text must finish that line too.
  std::string Cr = "object X: TX\r  P = 1\r  object Y: TY\r  end\rend";
  EXPECT_EQ(Hex(TextToBinary(Crlf)), Hex(TextToBinary(Lf)));
  EXPECT_EQ(Hex(TextToBinary(Crlf)), Hex(TextToBinary(Cr)));

  // Binary values that other writers use: Double, WString and LString for ASCII, Int32 and
  // Int64 for small numbers, UTF8String for ASCII.
  struct TBinaryCase {
    // Checked in one direction, since the way back would choose other types: the Int32 value 5
    // would return as a one-byte integer. The lone byte E9 in a short string has to read as U+00E9
    // although it is not valid UTF-8.
    const char* Bytes;
    const char* Text;
  } BinaryCases[] = {
      {"15 00 00 00 00 00 00 F8 3F", "1.500000000000000000"},
      {"12 03 00 00 00 61 00 62 00 63 00", "'abc'"},
      {"0C 03 00 00 00 61 62 63", "'abc'"},
      {"14 03 00 00 00 61 62 63", "'abc'"},
      {"04 05 00 00 00", "5"},
      {"13 05 00 00 00 00 00 00 00", "5"},
      {"06 01 E9", "#233"},
      {"07 04 54 52 55 45", "True"},
      {"07 04 6E 75 6C 6C", "Null"},
  };
  for (const TBinaryCase& C : BinaryCases) {
    SCOPED_TRACE(C.Bytes);
    TBytes Binary = ToBytes("TPF0" + Short("TX") + Short("X") + Short("P"));
    TBytes Value = FromHex(C.Bytes);
    Binary.insert(Binary.end(), Value.begin(), Value.end());
    // The two zeros end the property list and the child list, as the writer does in
    // OnePropertyStream.
    Binary.push_back(0);
    Binary.push_back(0);
    EXPECT_EQ(OnePropertyText(C.Text), BinaryToText(Binary));
  }
}

TEST(StreamBinaryTest, HeaderFlagsAndChildPositions) {
  TBytesStream* S = TBytesStream::Create();
  TWriter* W = TWriter::Create(S, 16);
  W->WriteSignature();
  // The prefix goes before the class name and carries the flags, plus the position when ffChildPos
  // is among them.
  W->WritePrefix(TFilerFlags{ffInherited}, 0);
  W->WriteStr("TForm2");
  W->WriteStr("Form2");
  W->WriteListEnd();
  W->WritePrefix(TFilerFlags{ffInline, ffChildPos}, 2);
  W->WriteStr("TFrame1");
  W->WriteStr("Frame11");
  W->WriteListEnd();
  W->WritePrefix(TFilerFlags{ffInherited}, 0);
  W->WriteStr("TButton");
  W->WriteStr("Button1");
  // Three ends in a row: Button1's properties, Button1's children and Frame11's children. The next
  // record is therefore a child of Form2 again.
  W->WriteListEnd();
  W->WriteListEnd();
  W->WriteListEnd();
  // With no flags and an empty name the text is just "object TLabel", without a colon or a
  // position.
  W->WritePrefix({}, 0);
  W->WriteStr("TLabel");
  W->WriteStr("");
  W->WriteListEnd();
  W->WriteListEnd();
  W->WriteListEnd();
  W->Free();
  TBytes Binary = StreamBytes(S);
  S->Free();
  // The prefix comes right after the four signature bytes.
  EXPECT_EQ(0xF1, Binary[4]);
  std::string Text = BinaryToText(Binary);
  EXPECT_EQ(Lines({"inherited Form2: TForm2", "  inline Frame11: TFrame1 [2]",
                   "    inherited Button1: TButton", "    end", "  end", "  object TLabel", "  end",
                   "end"}),
            Text);
  EXPECT_EQ(Hex(Binary), Hex(TextToBinary(Text)));
}

// Every finite Extended has a spelling that reads back bit for bit, also the denormals, whose
// reading the C++ library reports as out of range (a regression found by fuzzing).
TEST(StreamBinaryTest, ExtendedSpellingsReadBack) {
  // Covers both ends of the range, values just below and at 1e18, 2 to the power 64, fractions
  // without an exact binary form, and negative zero.
  const Extended Values[] = {std::numeric_limits<Extended>::denorm_min(),
                             -std::numeric_limits<Extended>::denorm_min() * 12345,
                             1.04373418524348916662E-4941L,
                             std::numeric_limits<Extended>::min(),
                             std::numeric_limits<Extended>::max(),
                             -std::numeric_limits<Extended>::max(),
                             0.1L,
                             1.0L / 3,
                             18446744073709551616.0L,
                             123456789.123456789L,
                             999999999999999999.0L,
                             1e18L,
                             -0.0L};
  for (Extended V : Values) {
    String Text = ExtendedToStreamText(V);
    SCOPED_TRACE(Text);
    Extended Back = 0;
    ASSERT_TRUE(StreamTextToExtended(Text, Back));
    // The value occupies ten bytes and the rest of the variable is padding, so only ten are
    // compared. Comparing bytes also tells -0.0 from 0.0, which == would treat as equal.
    EXPECT_EQ(0, std::memcmp(&V, &Back, 10));
  }
  // NaN and infinity have no spelling in the text form and must be refused, not written as
  // something the reader cannot parse.
  EXPECT_THROW(ExtendedToStreamText(std::numeric_limits<Extended>::quiet_NaN()), EReadError);
  EXPECT_THROW(ExtendedToStreamText(-std::numeric_limits<Extended>::infinity()), EReadError);
}
