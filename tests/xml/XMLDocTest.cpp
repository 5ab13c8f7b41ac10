// The XML document object: round trips, damaged input, UTF-8 text and saving without loss.

#include "support/ErrorTestSupport.h"
#include "support/TempFolderTest.h"
#include "xml/XMLDoc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <stdlib.h>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Frees a framework object at the end of the scope.
template <class T>
struct TOwned {
  T* Object;
  // The object is released through its own Free. A copy of TOwned would hold the same pointer and
  // free it a second time, so keep one owner for each object.
  ~TOwned() { Object->Free(); }
  T* operator->() const { return Object; }
  T& operator*() const { return *Object; }
};

// The braces build the result directly in the caller's variable. No temporary owner is made that
// could free the document on the way out.
TOwned<TXMLDocument> NewDocument() { return {TXMLDocument::Create()}; }

// A small lock list as the designer keeps one: nested components, Boolean attributes.
const char* const LockListText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<locklist>\n"
    "  <component name=\"Button1\" nomove=\"true\" nodelete=\"true\" />\n"
    "  <component name=\"Frame1\">\n"
    "    <component name=\"Label1\" custom8=\"true\" />\n"
    "  </component>\n"
    "  <note>Größe &lt;&amp;&gt; ☃</note>\n"
    "</locklist>\n";

TEST(XMLDocument, BuildsAndSavesIndentedUtf8) {
  auto Doc = NewDocument();
  EXPECT_TRUE(Doc->IsEmpty());
  Doc->CreateDocument("locklist");
  // TXMLNode is a handle to an element in the document's tree, so changes made through Root and
  // its children show up in Doc.
  TXMLNode Root = Doc->DocumentElement();
  TXMLNode Button = Root.AddChild("component");
  Button.SetAttribute("name", "Button1");
  Button.SetBoolAttribute("nomove", true);
  Button.SetBoolAttribute("nodelete", true);
  TXMLNode Frame = Root.AddChild("component");
  Frame.SetAttribute("name", "Frame1");
  TXMLNode Label = Frame.AddChild("component");
  Label.SetAttribute("name", "Label1");
  Label.SetBoolAttribute("custom8", true);
  Root.AddChild("note").SetText("Größe <&> ☃");

  // The expected text is the same constant that other tests load, so building and loading are held
  // to one set of bytes.
  EXPECT_EQ(Doc->SaveToString(), LockListText);
}

TEST(XMLDocument, LoadThenSaveGivesTheSameBytes) {
  auto Doc = NewDocument();
  Doc->LoadFromString(LockListText);
  EXPECT_EQ(Doc->SaveToString(), LockListText);

  // Another layout of the same document (tabs, CRLF, no declaration, a comment, a BOM) is
  // written in the one canonical form.
  auto Other = NewDocument();
  // Also different here: single quotes, no blank before "/>", an empty element with an end tag,
  // and characters given as references. &#xF6; is "ö" in hex, &#223; is "ß" in decimal and
  // &#x2603; is "☃". The comment has no place in the saved form.
  Other->LoadFromString(
      "\xEF\xBB\xBF<locklist><!-- locks -->\r\n\t<component name='Button1' nomove=\"true\" "
      "nodelete=\"true\"/>\r\n\t<component name=\"Frame1\"><component name=\"Label1\" "
      "custom8=\"true\"></component></component><note>Gr&#xF6;&#223;e &lt;&amp;&gt; "
      "&#x2603;</note></locklist>");
  EXPECT_EQ(Other->SaveToString(), LockListText);
}

TEST(XMLDocument, ReadsTheTreeItLoaded) {
  auto Doc = NewDocument();
  Doc->LoadFromString(LockListText);
  TXMLNode Root = Doc->DocumentElement();
  EXPECT_EQ(Root.NodeName(), "locklist");
  // The document element is the top of the tree, so its parent is a null handle.
  EXPECT_TRUE(Root.Parent().IsNull());
  ASSERT_EQ(Root.ChildCount(), 3);
  TXMLNode Frame = Root.Child(1);
  EXPECT_EQ(Frame.GetAttribute("name"), "Frame1");
  // Two children are called "component"; the first in document order is returned.
  EXPECT_EQ(Root.FindChild("component"), Root.Child(0));
  EXPECT_EQ(Root.IndexOf(Frame), 1);
  EXPECT_EQ(Root.IndexOf(Frame.Child(0)), -1) << "a grandchild is no child";
  EXPECT_EQ(Frame.Child(0).Parent(), Frame);
  EXPECT_TRUE(Root.FindChild("Component").IsNull()) << "names are case-sensitive";
  // The text comes back decoded: the file holds &lt;&amp;&gt; where the caller sees <&>.
  EXPECT_EQ(Root.FindChild("note").Text(), "Größe <&> ☃");

  auto Mixed = NewDocument();
  Mixed->LoadFromString("<m>a<![CDATA[<b>]]>c<i>not mine</i>d</m>");
  // Text joins the element's own pieces in order, CDATA included: "a", "<b>", "c" and "d". The
  // text inside the child element i is left out.
  EXPECT_EQ(Mixed->DocumentElement().Text(), "a<b>cd");

  TXMLNode Button = Root.Child(0);
  ASSERT_EQ(Button.AttributeCount(), 3);
  // Attributes keep the order of the file, so after name and nomove the third is nodelete.
  EXPECT_EQ(Button.AttributeName(2), "nodelete");
  EXPECT_TRUE(Button.GetBoolAttribute("nomove"));
  // A missing attribute gives the default, which is false unless the caller passes another.
  EXPECT_FALSE(Button.GetBoolAttribute("noresize"));
  EXPECT_TRUE(Button.GetBoolAttribute("noresize", true));
  EXPECT_EQ(Button.GetAttribute("noresize", "dflt"), "dflt");
}

TEST(XMLDocument, EditsElementsAndAttributes) {
  auto Doc = NewDocument();
  Doc->CreateDocument("r");
  TXMLNode Root = Doc->DocumentElement();
  for (const char* Name : {"a", "b", "c", "d"}) Root.AddChild(Name);
  Root.RemoveChild(Root.FindChild("b"));
  // Removing "b" moves the others up to a, c, d. Index 2 is therefore "d", and "ac" remains.
  Root.RemoveChild(2);
  ASSERT_EQ(Root.ChildCount(), 2);
  EXPECT_EQ(Root.Child(0).NodeName() + Root.Child(1).NodeName(), "ac");

  TXMLNode A = Root.Child(0);
  A.SetAttribute("x", "1");
  A.SetAttribute("y", "2");
  A.SetAttribute("x", "3");
  EXPECT_EQ(A.AttributeCount(), 2) << "setting an existing attribute replaces its value";
  EXPECT_EQ(A.GetAttribute("x"), "3");
  // The result tells whether there was an attribute to remove, so a second call gives false
  // without raising.
  EXPECT_TRUE(A.RemoveAttribute("x"));
  EXPECT_FALSE(A.RemoveAttribute("x"));
  EXPECT_FALSE(A.HasAttribute("x"));
  EXPECT_TRUE(A.HasAttribute("y"));

  // Text next to child elements: only the element's own character data, and replacing it
  // keeps the children.
  A.AddChild("inner").SetText("deep");
  A.SetText("own");
  // A second call replaces the first text instead of adding to it.
  A.SetText("own text");
  EXPECT_EQ(A.Text(), "own text");
  EXPECT_EQ(A.ChildCount(), 1);
  EXPECT_EQ(A.Child(0).Text(), "deep");
  // Clearing the text leaves the child in place, as the saved form at the end shows.
  A.SetText("");

  // Line ends in text read as a reloaded document would show them; an attribute keeps its own.
  TXMLNode C = Root.Child(1);
  // Both CRLF and a lone CR become LF at once, so the text read before saving equals the text read
  // after loading.
  C.SetText("a\r\nb\rc");
  EXPECT_EQ(C.Text(), "a\nb\nc");
  C.SetAttribute("v", "a\r\nb");
  auto Loaded = NewDocument();
  Loaded->LoadFromString(Doc->SaveToString());
  EXPECT_EQ(Loaded->DocumentElement().Child(1).Text(), "a\nb\nc");
  // XML turns a literal line break in an attribute value into a blank on reading. Getting CR and
  // LF back unchanged shows that they were saved in a form that survives this.
  EXPECT_EQ(Loaded->DocumentElement().Child(1).GetAttribute("v"), "a\r\nb");
  C.SetText("");
  C.RemoveAttribute("v");
  // What is left of the edits: "a" has lost x but kept y and its child. "c", with neither text nor
  // attributes, shrinks to an empty tag.
  EXPECT_EQ(
      Doc->SaveToString(),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a y=\"2\">\n    <inner>deep</inner>\n"
      "  </a>\n  <c />\n</r>\n");
}

TEST(XMLDocument, RefusesWhatWouldNotLoadAgain) {
  auto Doc = NewDocument();
  Doc->CreateDocument("r");
  TXMLNode Root = Doc->DocumentElement();
  // A new document has no document element, so this handle is null. The "null handle" case uses
  // it.
  TXMLNode Other = NewDocument()->DocumentElement();
  // Each refused call is compared with this state, so an edit must check its arguments before it
  // touches the tree.
  const String Before = Doc->SaveToString();

  struct TCase {
    const char* What;
    std::function<void()> Action;
    String Message;
  };
  // The actions are stored and run one by one in the loop below. Of the UTF-8 cases, "\xC3(" lacks
  // a continuation byte, "\xC0\xAF" spells "/" in two bytes instead of one, and "\xED\xA0\x80"
  // encodes the surrogate U+D800. U+0001 is not allowed in XML 1.0, not even as a reference. Root
  // has no children, so index 0 is already out of bounds.
  const TCase Cases[] = {
      {"empty name", [&] { Root.AddChild(""); }, "\"\" is not a valid XML name"},
      {"blank in name", [&] { Root.AddChild("a b"); }, "\"a b\" is not a valid XML name"},
      {"digit first", [&] { Root.SetAttribute("1x", "v"); }, "\"1x\" is not a valid XML name"},
      {"markup in name", [&] { Root.AddChild("a<b"); }, "\"a<b\" is not a valid XML name"},
      {"bad document element", [&] { Doc->CreateDocument("-x"); },
       "\"-x\" is not a valid XML name"},
      {"control in text", [&] { Root.SetText("a\x01"); },
       "The text for the XML text is not valid UTF-8 text without control characters"},
      {"broken UTF-8 value", [&] { Root.SetAttribute("v", "\xC3("); },
       "The text for the XML attribute value is not valid UTF-8 text without control characters"},
      {"overlong UTF-8", [&] { Root.SetText("\xC0\xAF"); },
       "The text for the XML text is not valid UTF-8 text without control characters"},
      {"surrogate", [&] { Root.SetText("\xED\xA0\x80"); },
       "The text for the XML text is not valid UTF-8 text without control characters"},
      {"child index", [&] { Root.Child(0); }, "XML child index out of bounds (0)"},
      {"negative index", [&] { Root.RemoveChild(-1); }, "XML child index out of bounds (-1)"},
      {"null handle", [&] { Other.AddChild("x"); }, "The XML element does not exist"},
      {"not a child", [&] { Root.RemoveChild(Root); },
       "The element to remove is not a child of the XML element \"r\""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(MessageOf<EXMLError>(Case.Action), Case.Message);
    EXPECT_EQ(Doc->SaveToString(), Before);
  }
  EXPECT_EQ(MessageOf<EXMLError>([] { NewDocument()->SaveToString(); }),
            "The XML document has no document element");
}

TEST(XMLDocument, ReadsBooleanAttributes) {
  auto Doc = NewDocument();
  // Accepted are "true", "false", "1" and "0", with blanks around them ignored. The case counts,
  // so "TRUE" is refused.
  Doc->LoadFromString(R"(<r a="true" b=" 1 " c="false" d="0" e="yes" f="" g="TRUE"/>)");
  TXMLNode R = Doc->DocumentElement();
  EXPECT_TRUE(R.GetBoolAttribute("a"));
  EXPECT_TRUE(R.GetBoolAttribute("b"));
  // The default is the opposite of the stored value here, to show that a value present in the
  // document wins over it.
  EXPECT_FALSE(R.GetBoolAttribute("c", true));
  EXPECT_FALSE(R.GetBoolAttribute("d", true));
  // An attribute that is present with an unusable value raises, and an empty value counts as
  // unusable, not as missing.
  for (const char* Bad : {"e", "f", "g"}) {
    SCOPED_TRACE(Bad);
    EXPECT_THROW(R.GetBoolAttribute(Bad), EXMLError);
  }
  EXPECT_EQ(MessageOf<EXMLError>([&] { R.GetBoolAttribute("e"); }),
            "The attribute \"e\" of the XML element \"r\" is not a Boolean: \"yes\"");
}

// Every value survives save and load unchanged, as text and as an attribute.
class XMLTextRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(XMLTextRoundTrip, TextAndAttributeComeBack) {
  const String Value = GetParam();
  auto Doc = NewDocument();
  Doc->CreateDocument("r");
  TXMLNode Item = Doc->DocumentElement().AddChild("item");
  Item.SetText(Value);
  Item.SetAttribute("value", Value);
  const String Saved = Doc->SaveToString();

  auto Loaded = NewDocument();
  Loaded->LoadFromString(Saved);
  TXMLNode Back = Loaded->DocumentElement().Child(0);
  EXPECT_EQ(Back.Text(), Value);
  EXPECT_EQ(Back.GetAttribute("value"), Value);
  // Saving what was loaded must give the same bytes, so repeated round trips cannot drift.
  EXPECT_EQ(Loaded->SaveToString(), Saved);
}

// The values are picked for their traps: "]]>" may not stand unescaped in text, tabs and line
// breaks in an attribute would be normalised if written as they are, and text of blanks alone must
// not be taken for indentation. "&amp; as typed" has to come back with its five characters
// "&amp;", so the ampersand itself needs escaping.
INSTANTIATE_TEST_SUITE_P(Values, XMLTextRoundTrip,
                         ::testing::Values("", "plain", "a<b&c>\"d'e", "]]>", "tab\there",
                                           "line\nbreak", "  spaced  ", "   ",
                                           "Grüße, Ελλάδα, 日本語, 𝄞", "&amp; as typed"));

// Message is the part after the fixed beginning "Cannot load the XML document: ". In it, lines and
// columns count from 1, and the byte is an offset from 0.
struct TDamagedCase {
  const char* What;
  const char* Input;
  const char* Message;
};

// GoogleTest finds this function by the argument's type and prints the case by its description
// instead of its raw contents.
void PrintTo(const TDamagedCase& ACase, std::ostream* AOut) { *AOut << ACase.What; }

// A damaged input names what and where, and leaves the loading document as it was.
class XMLDamagedInput : public ::testing::TestWithParam<TDamagedCase> {};

TEST_P(XMLDamagedInput, RaisesWithThePositionAndChangesNothing) {
  const TDamagedCase& Case = GetParam();
  auto Doc = NewDocument();
  Doc->LoadFromString(LockListText);
  // The handle is taken before the failing load. It stays valid only if the old tree is left alone
  // until the new input has been read completely.
  TXMLNode Root = Doc->DocumentElement();
  EXPECT_EQ(MessageOf<EXMLError>([&] { Doc->LoadFromString(Case.Input); }),
            String("Cannot load the XML document: ") + Case.Message);
  EXPECT_EQ(Doc->DocumentElement(), Root) << "the old tree stays, handles included";
  EXPECT_EQ(Doc->SaveToString(), LockListText);
}

// An end tag is faulted at its name: in "<a>\n<b>\n</a>" two lines of four bytes and "</" come
// before it, giving byte 10. A repeated attribute is reported at the start of its element, byte 5,
// not at the second attribute. Columns count characters: before "<ö/>" stand 8 characters in 11
// bytes, since each "ä" or "ö" takes two, hence column 9 and byte 11. A BOM takes one column but
// three bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, XMLDamagedInput,
    ::testing::Values(
        TDamagedCase{"empty", "", "no document element at line 1, column 1 (byte 0)"},
        TDamagedCase{"only blanks", "  \n ", "no document element at line 1, column 1 (byte 0)"},
        TDamagedCase{"cut in a tag", "<a",
                     "unexpected end of the document at line 1, column 3 (byte 2)"},
        TDamagedCase{"cut after a child", "<a>\n  <b></b>\n",
                     "unexpected end of the document at line 3, column 1 (byte 14)"},
        TDamagedCase{"cut in a value", "<a x=\"abc",
                     "unexpected end of the document at line 1, column 10 (byte 9)"},
        TDamagedCase{"wrong end tag", "<a>\n<b>\n</a>",
                     "end tag does not match its start tag at line 3, column 3 (byte 10)"},
        TDamagedCase{"unquoted value", "<a x=1/>",
                     "damaged attribute at line 1, column 6 (byte 5)"},
        TDamagedCase{"twice the attribute", "<a>\n <b x=\"1\" x=\"2\"/></a>",
                     "the attribute \"x\" appears twice at line 2, column 2 (byte 5)"},
        TDamagedCase{"the first fault is named", "<a>\n <b x=\"\" x=\"\"/><c y=\"\" y=\"\"/></a>",
                     "the attribute \"x\" appears twice at line 2, column 2 (byte 5)"},
        TDamagedCase{"two document elements", "<a/>\n<b/>",
                     "a second document element at line 2, column 1 (byte 5)"},
        TDamagedCase{"text after the element", "<a/>tail",
                     "character data outside the document element at line 1, column 5 (byte 4)"},
        TDamagedCase{"invalid UTF-8", "<a>\nGr\xFC\xDF</a>",
                     "invalid UTF-8 or a control character at line 2, column 3 (byte 6)"},
        TDamagedCase{"control character", "<a>\x02</a>",
                     "invalid UTF-8 or a control character at line 1, column 4 (byte 3)"},
        TDamagedCase{"open comment", "<a><!-- never closed",
                     "unexpected end of the document at line 1, column 21 (byte 20)"},
        TDamagedCase{"open CDATA", "<a><![CDATA[x</a>",
                     "unexpected end of the document at line 1, column 18 (byte 17)"},
        TDamagedCase{"cut after the opening bracket", "<a/><",
                     "unexpected end of the document at line 1, column 6 (byte 5)"},
        TDamagedCase{"damaged comment", "<a><!-x--></a>",
                     "damaged comment at line 1, column 7 (byte 6)"},
        TDamagedCase{"position counts characters", "<ä>ö</ä><ö/>",
                     "a second document element at line 1, column 9 (byte 11)"},
        TDamagedCase{"BOM counts as bytes", "\xEF\xBB\xBF<a",
                     "unexpected end of the document at line 1, column 4 (byte 5)"}));

TEST(XMLDocument, RefusesAZeroByteInsideTheInput) {
  auto Doc = NewDocument();
  // The explicit length keeps what follows the zero byte: 3 for "<a>", 3 for the content and 4 for
  // "</a>" make 10. The zero stands at offset 4, after "<a>x".
  const String Input("<a>x\0y</a>", 10);
  EXPECT_EQ(
      MessageOf<EXMLError>([&] { Doc->LoadFromString(Input); }),
      "Cannot load the XML document: invalid UTF-8 or a control character at line 1, column 5 "
      "(byte 4)");
  // The failed load leaves an empty document empty, with no partial tree behind.
  EXPECT_TRUE(Doc->IsEmpty());
}

// A depth of 2 gives "<e><e></e></e>" and 0 gives an empty string. Each start tag takes three
// bytes, which fixes the error position expected below.
String Nested(int ADepth) {
  String Text;
  for (int I = 0; I < ADepth; ++I) Text += "<e>";
  for (int I = 0; I < ADepth; ++I) Text += "</e>";
  return Text;
}

// Indentation grows with the square of the depth, so depth is limited: a thousand levels and no
// more, when loading and when adding.
TEST(XMLDocument, LimitsTheNestingDepth) {
  auto Doc = NewDocument();
  Doc->LoadFromString(Nested(1000));
  const String Saved = Doc->SaveToString();
  // The indented form of a document at the limit must load again, or a document could be saved
  // that cannot be read.
  auto Again = NewDocument();
  Again->LoadFromString(Saved);
  EXPECT_EQ(Again->SaveToString(), Saved);

  TXMLNode Deepest = Doc->DocumentElement();
  while (Deepest.ChildCount() > 0) Deepest = Deepest.Child(0);
  // Deepest is at level 1000, so a child of it would be at 1001.
  EXPECT_EQ(MessageOf<EXMLError>([&] { Deepest.AddChild("f"); }),
            "Cannot add the XML element \"f\": elements nested deeper than 1000 levels");
  EXPECT_EQ(Doc->SaveToString(), Saved);
  // The parent is at level 999, so the new sibling of Deepest is at 1000 and still allowed.
  EXPECT_NO_THROW(Deepest.Parent().AddChild("f"));

  // The 1000 permitted start tags fill bytes 0 to 2999. The next one is refused right where it
  // begins, at byte 3000 or column 3001.
  EXPECT_EQ(MessageOf<EXMLError>([&] { Again->LoadFromString(Nested(1001)); }),
            "Cannot load the XML document: elements nested deeper than 1000 levels at line 1, "
            "column 3001 (byte 3000)");
  // Far deeper input, intact or cut short, is refused without exhausting the stack.
  String Deep = Nested(200000);
  EXPECT_THROW(Again->LoadFromString(Deep), EXMLError);
  // The last four bytes are one "</e>", so this input ends with the outermost element still open.
  EXPECT_THROW(Again->LoadFromString(Deep.substr(0, Deep.size() - 4)), EXMLError);
  // None of the three refused loads has replaced the document that Again held before.
  EXPECT_EQ(Again->SaveToString(), Saved);
}

TEST(XMLDocument, SavesAndLoadsAtTheStreamPosition) {
  auto Doc = NewDocument();
  Doc->LoadFromString(LockListText);
  TOwned<TStringStream> Stream{TStringStream::Create("head:")};
  // Saving writes from the current position, so the stream is first moved past "head:"; the prefix
  // must survive.
  Stream->Seek(0, soEnd);
  Doc->SaveToStream(*Stream);
  EXPECT_EQ(Stream->DataString(), String("head:") + LockListText);

  auto Loaded = NewDocument();
  // Skips the five bytes of "head:". Read from 0, they would be character data outside the
  // document element.
  Stream->Seek(5, soBeginning);
  Loaded->LoadFromStream(*Stream);
  EXPECT_EQ(Loaded->SaveToString(), LockListText);
}

class XMLFileTest : public TTempFolderTest {};

TEST_F(XMLFileTest, SavesAndLoadsAFile) {
  const String Name = PathOf("locks.xml");
  // The file exists already, so saving has to replace its contents completely.
  WriteFile(Name, "old contents");
  auto Doc = NewDocument();
  Doc->LoadFromString(LockListText);
  Doc->SaveToFile(Name);
  EXPECT_EQ(ReadFile(Name), LockListText);
  // The folder holds the target and nothing else: no helper file may remain after a save.
  EXPECT_EQ(Entries(), std::set<String>{"locks.xml"});

  auto Loaded = NewDocument();
  Loaded->LoadFromFile(Name);
  EXPECT_EQ(Loaded->SaveToString(), LockListText);
}

TEST_F(XMLFileTest, MissingOrDamagedFileNamesTheFileAndChangesNothing) {
  auto Doc = NewDocument();
  Doc->CreateDocument("kept");
  const String Before = Doc->SaveToString();

  const String Missing = PathOf("missing.xml");
  // A file that cannot be opened raises EFOpenError with the system's reason, while damaged
  // contents raise EXMLError.
  EXPECT_EQ(MessageOf<EFOpenError>([&] { Doc->LoadFromFile(Missing); }),
            "Cannot open file \"" + Missing + "\". No such file or directory");
  EXPECT_EQ(Doc->SaveToString(), Before);

  const String Damaged = PathOf("damaged.xml");
  String Text = LockListText;
  WriteFile(Damaged, Text.substr(0, Text.size() / 2));
  EXPECT_EQ(MessageOf<EXMLError>([&] { Doc->LoadFromFile(Damaged); }),
            "Cannot load the XML file \"" + Damaged +
                "\": unexpected end of the document at line 4, column 17 (byte 127)");
  EXPECT_EQ(Doc->SaveToString(), Before);
}

TEST_F(XMLFileTest, FailedSaveLeavesTheOldFile) {
  const String Name = PathOf("locks.xml");
  WriteFile(Name, LockListText);
  auto Doc = NewDocument();
  Doc->CreateDocument("big");
  // The text is far larger than the limit of 4096 bytes set below, so the save fails while
  // writing.
  Doc->DocumentElement().SetText(String(100000, 'x'));

  // The file size limit stands in for a full disk.
  rlimit Limit;
  ::getrlimit(RLIMIT_FSIZE, &Limit);
  // Just the soft limit is lowered. With the hard limit unchanged, the process may raise it again
  // without special rights.
  rlimit Low = Limit;
  Low.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which gives
  // the "File too large" in the message.
  auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &Low);
  // The message is kept and checked later, so that the limit and the signal handler are restored
  // before any check runs. The limit holds for the whole process, including files written by the
  // test run itself.
  String Message = MessageOf<EWriteError>([&] { Doc->SaveToFile(Name); });
  ::setrlimit(RLIMIT_FSIZE, &Limit);
  std::signal(SIGXFSZ, OldHandler);
  EXPECT_EQ(Message, "Cannot write file \"" + Name + "\". File too large");
  // The old contents are intact and no partly written file is left beside them, so the target is
  // not overwritten before the new data is complete.
  EXPECT_EQ(ReadFile(Name), LockListText);
  EXPECT_EQ(Entries(), std::set<String>{"locks.xml"});

  // An empty document is refused before the file is touched.
  EXPECT_THROW(NewDocument()->SaveToFile(Name), EXMLError);
  EXPECT_EQ(ReadFile(Name), LockListText);
  EXPECT_EQ(Entries(), std::set<String>{"locks.xml"});
}

}  // namespace
