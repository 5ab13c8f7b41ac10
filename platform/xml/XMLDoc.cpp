// The XML document object over pugixml.
//
// [SECTION] Checks of names and text
// [SECTION] Parsing and its errors
// [SECTION] TXMLNode
// [SECTION] TXMLDocument

#include "xml/XMLDoc.h"

#include "rtl/TypInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

DEFINE_CLASS(TXMLDocument, "XMLDoc") {}

namespace {

const char* const SXMLNoElement = "The XML element does not exist";
const char* const SXMLBadName = "\"%s\" is not a valid XML name";
const char* const SXMLBadText =
    "The text for the XML %s is not valid UTF-8 text without control characters";
const char* const SXMLBadBool =
    "The attribute \"%s\" of the XML element \"%s\" is not a Boolean: \"%s\"";
const char* const SXMLIndex = "XML child index out of bounds (%d)";
const char* const SXMLNotChild = "The element to remove is not a child of the XML element \"%s\"";
const char* const SXMLNoDocumentElement = "The XML document has no document element";
const char* const SXMLLoadFile =
    "Cannot load the XML file \"%s\": %s at line %d, column %d (byte %d)";
const char* const SXMLLoad = "Cannot load the XML document: %s at line %d, column %d (byte %d)";

const char* const SXMLTooDeep = "elements nested deeper than %d levels";
const char* const SXMLAddTooDeep =
    "Cannot add the XML element \"%s\": elements nested deeper than %d levels";

// The indentation of a saved document grows with the square of its depth, so a deep one would
// make a small file save as gigabytes; no document this system writes comes near the limit.
const int MaxDepth = 1000;

const char* const SaveDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char* const SaveIndent = "  ";

// [SECTION] Checks of names and text
// -------------------------------------------------------------------------

// The length of the UTF-8 sequence that starts at AText[APos], or 0 when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8SequenceLength(const String& AText, size_t APos) {
  auto At = [&](size_t I) { return static_cast<unsigned char>(AText[I]); };
  unsigned char C = At(APos);
  if (C < 0x80) return 1;
  size_t Length;
  unsigned Min;
  unsigned Value;
  if ((C & 0xE0) == 0xC0) {
    Length = 2, Min = 0x80, Value = C & 0x1F;
  } else if ((C & 0xF0) == 0xE0) {
    Length = 3, Min = 0x800, Value = C & 0x0F;
  } else if ((C & 0xF8) == 0xF0) {
    Length = 4, Min = 0x10000, Value = C & 0x07;
  } else {
    return 0;
  }
  if (APos + Length > AText.size()) return 0;
  for (size_t I = 1; I < Length; ++I) {
    if ((At(APos + I) & 0xC0) != 0x80) return 0;
    Value = (Value << 6) | (At(APos + I) & 0x3F);
  }
  if (Value < Min || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF)) return 0;
  return Length;
}

// The offset of the first byte that cannot stand in an XML document's text: invalid UTF-8 or a
// control character other than tab, line feed and carriage return. npos when there is none.
size_t FindInvalidText(const String& AText) {
  size_t Pos = 0;
  while (Pos < AText.size()) {
    unsigned char C = static_cast<unsigned char>(AText[Pos]);
    if (C < 0x20 && C != '\t' && C != '\n' && C != '\r') return Pos;
    size_t Length = Utf8SequenceLength(AText, Pos);
    if (Length == 0) return Pos;
    Pos += Length;
  }
  return String::npos;
}

// XML's Name production, with every non-ASCII character accepted as a name character: enough to
// keep a saved document loadable, since only ASCII punctuation and digits are restricted.
bool IsValidName(const String& AName) {
  if (AName.empty() || FindInvalidText(AName) != String::npos) return false;
  for (size_t I = 0; I < AName.size(); ++I) {
    unsigned char C = static_cast<unsigned char>(AName[I]);
    bool Start =
        C >= 0x80 || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C == ':';
    bool Other = (C >= '0' && C <= '9') || C == '-' || C == '.';
    if (!Start && !(I > 0 && Other)) return false;
  }
  return true;
}

void RequireName(const String& AName) {
  if (!IsValidName(AName)) throw EXMLError::CreateFmt(SXMLBadName, {AName});
}

void RequireText(const String& AText, const char* AWhat) {
  if (FindInvalidText(AText) != String::npos) throw EXMLError::CreateFmt(SXMLBadText, {AWhat});
}

// [SECTION] Parsing and its errors
// -------------------------------------------------------------------------

// A parse failure before it is turned into a message: what and where in the input.
struct TParseFailure {
  String What;
  size_t Offset;
};

String StatusText(pugi::xml_parse_status AStatus) {
  switch (AStatus) {
    case pugi::status_out_of_memory:
      return "out of memory";
    case pugi::status_unrecognized_tag:
      return "unrecognised markup";
    case pugi::status_bad_pi:
      return "damaged processing instruction or declaration";
    case pugi::status_bad_comment:
      return "damaged comment";
    case pugi::status_bad_cdata:
      return "damaged CDATA section";
    case pugi::status_bad_doctype:
      return "damaged document type declaration";
    case pugi::status_bad_pcdata:
      return "damaged character data";
    case pugi::status_bad_start_element:
      return "damaged start tag";
    case pugi::status_bad_attribute:
      return "damaged attribute";
    case pugi::status_bad_end_element:
      return "damaged end tag";
    case pugi::status_end_element_mismatch:
      return "end tag does not match its start tag";
    case pugi::status_no_document_element:
      return "no document element";
    default:
      return "cannot be read";
  }
}

// Where a node starts in the input: an element at its "<" (pugixml knows where its name starts).
size_t NodeOffset(const pugi::xml_node& ANode) {
  ptrdiff_t Offset = ANode.offset_debug();
  if (Offset > 0 && ANode.type() == pugi::node_element) --Offset;
  return Offset < 0 ? 0 : static_cast<size_t>(Offset);
}

bool IsBlank(const char* AText) {
  for (; *AText; ++AText)
    if (*AText != ' ' && *AText != '\t' && *AText != '\n' && *AText != '\r') return false;
  return true;
}

// pugixml names the construct it could not finish, at some point inside it. When that construct
// never ends before the input does, the input was cut short, which is what the user must hear.
bool EndsTooEarly(const String& AText, const pugi::xml_parse_result& AResult) {
  size_t Offset = static_cast<size_t>(AResult.offset);
  if (Offset >= AText.size()) return true;
  auto Lacks = [&](const char* AEnd) { return AText.find(AEnd, Offset) == String::npos; };
  switch (AResult.status) {
    case pugi::status_end_element_mismatch:
      return IsBlank(AText.c_str() + Offset);
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
    case pugi::status_bad_attribute:
    case pugi::status_bad_end_element:
    case pugi::status_bad_doctype:
      return Lacks(">");
    case pugi::status_bad_comment:
      return Lacks("-->");
    case pugi::status_bad_cdata:
      return Lacks("]]>");
    case pugi::status_bad_pi:
      return Lacks("?>");
    default:
      return false;
  }
}

// What pugixml lets through but a well-formed document may not have: anything but the one
// document element at the top, or an element with two attributes of the same name.
bool CheckWellFormed(const pugi::xml_document& ADocument, TParseFailure& AFailure) {
  pugi::xml_node Root;
  for (pugi::xml_node Node = ADocument.first_child(); Node; Node = Node.next_sibling()) {
    if (Node.type() == pugi::node_pcdata && IsBlank(Node.value())) continue;
    if (Node.type() != pugi::node_element) {
      AFailure = {"character data outside the document element", NodeOffset(Node)};
      return false;
    }
    if (Root) {
      AFailure = {"a second document element", NodeOffset(Node)};
      return false;
    }
    Root = Node;
  }
  if (!Root) {
    AFailure = {"no document element", 0};
    return false;
  }
  // Walks the tree without recursion, so that deep nesting cannot exhaust the stack.
  std::vector<std::pair<pugi::xml_node, int>> Pending{{Root, 1}};
  std::vector<std::string_view> Names;
  while (!Pending.empty()) {
    auto [Node, Depth] = Pending.back();
    Pending.pop_back();
    if (Depth > MaxDepth) {
      AFailure = {Format(SXMLTooDeep, {MaxDepth}), NodeOffset(Node)};
      return false;
    }
    // Sorted, so that an element with very many attributes costs no more than reading them.
    Names.clear();
    for (pugi::xml_attribute A = Node.first_attribute(); A; A = A.next_attribute())
      Names.emplace_back(A.name());
    std::sort(Names.begin(), Names.end());
    auto Twice = std::adjacent_find(Names.begin(), Names.end());
    if (Twice != Names.end()) {
      AFailure = {"the attribute \"" + String(*Twice) + "\" appears twice", NodeOffset(Node)};
      return false;
    }
    // Last child first onto the stack, so that the first fault in document order is the one named.
    for (pugi::xml_node Child = Node.last_child(); Child; Child = Child.previous_sibling())
      if (Child.type() == pugi::node_element) Pending.emplace_back(Child, Depth + 1);
  }
  return true;
}

// Parses the whole of AXML into a new document, or says why not.
std::unique_ptr<pugi::xml_document> Parse(const String& AXML, TParseFailure& AFailure) {
  size_t Start = AXML.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  String Body = AXML.substr(Start);
  // Zero bytes are among the refused control characters, so pugixml never sees a text cut short.
  // Control characters may still come as character references; only raw bytes are refused.
  size_t Invalid = FindInvalidText(Body);
  if (Invalid != String::npos) {
    AFailure = {"invalid UTF-8 or a control character", Start + Invalid};
    return nullptr;
  }
  auto Document = std::make_unique<pugi::xml_document>();
  // Whitespace-only text is kept when it is all an element holds, so that such a text survives a
  // round trip while the indentation between elements is dropped. As a fragment, pugixml keeps
  // text outside the document element instead of dropping it, so that it can be refused.
  pugi::xml_parse_result Result = Document->load_buffer(
      Body.data(), Body.size(),
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
      pugi::encoding_utf8);
  if (!Result) {
    if (EndsTooEarly(Body, Result))
      AFailure = {"unexpected end of the document", AXML.size()};
    else
      AFailure = {StatusText(Result.status), Start + static_cast<size_t>(Result.offset)};
    return nullptr;
  }
  if (!CheckWellFormed(*Document, AFailure)) {
    AFailure.Offset += Start;
    return nullptr;
  }
  return Document;
}

// The 1-based line and column (in characters) of AOffset in AText.
std::pair<int, int> LineAndColumn(const String& AText, size_t AOffset) {
  int Line = 1;
  int Column = 1;
  for (size_t I = 0; I < AOffset && I < AText.size(); ++I) {
    unsigned char C = static_cast<unsigned char>(AText[I]);
    if (C == '\n') {
      ++Line;
      Column = 1;
    } else if ((C & 0xC0) != 0x80) {
      ++Column;
    }
  }
  return {Line, Column};
}

String ReadToEnd(TStream& AStream) {
  String Data;
  char Buffer[65536];
  for (;;) {
    Int64 Count = AStream.Read(Buffer, sizeof(Buffer));
    if (Count <= 0) break;
    Data.append(Buffer, static_cast<size_t>(Count));
  }
  return Data;
}

class TStringWriter : public pugi::xml_writer {
 public:
  String Data;
  void write(const void* AData, size_t ASize) override {
    Data.append(static_cast<const char*>(AData), ASize);
  }
};

}  // namespace

// [SECTION] TXMLNode
// --------------------------------------------------------------------------------

void TXMLNode::RequireNode() const {
  if (!FNode) throw EXMLError(SXMLNoElement);
}

String TXMLNode::NodeName() const {
  RequireNode();
  return pugi::xml_node(FNode).name();
}

String TXMLNode::Text() const {
  RequireNode();
  String Result;
  for (pugi::xml_node N = pugi::xml_node(FNode).first_child(); N; N = N.next_sibling())
    if (N.type() == pugi::node_pcdata || N.type() == pugi::node_cdata) Result += N.value();
  return Result;
}

void TXMLNode::SetText(const String& AText) {
  RequireNode();
  RequireText(AText, "text");
  // A reader turns every line end in character data into "\n", and pugixml writes a carriage
  // return as it is: normalised here, the text reads the same before saving and after loading.
  String Text;
  Text.reserve(AText.size());
  for (size_t I = 0; I < AText.size(); ++I) {
    if (AText[I] != '\r') {
      Text += AText[I];
    } else {
      Text += '\n';
      if (I + 1 < AText.size() && AText[I + 1] == '\n') ++I;
    }
  }
  pugi::xml_node Node(FNode);
  for (pugi::xml_node N = Node.first_child(); N;) {
    pugi::xml_node Next = N.next_sibling();
    if (N.type() == pugi::node_pcdata || N.type() == pugi::node_cdata) Node.remove_child(N);
    N = Next;
  }
  if (!Text.empty()) Node.prepend_child(pugi::node_pcdata).set_value(Text.c_str());
}

TXMLNode TXMLNode::Parent() const {
  RequireNode();
  pugi::xml_node P = pugi::xml_node(FNode).parent();
  return TXMLNode(P.type() == pugi::node_element ? P.internal_object() : nullptr);
}

int TXMLNode::ChildCount() const {
  RequireNode();
  int Count = 0;
  for (pugi::xml_node N = pugi::xml_node(FNode).first_child(); N; N = N.next_sibling())
    if (N.type() == pugi::node_element) ++Count;
  return Count;
}

TXMLNode TXMLNode::Child(int AIndex) const {
  RequireNode();
  int Index = 0;
  if (AIndex >= 0)
    for (pugi::xml_node N = pugi::xml_node(FNode).first_child(); N; N = N.next_sibling())
      if (N.type() == pugi::node_element && Index++ == AIndex) return TXMLNode(N.internal_object());
  throw EXMLError::CreateFmt(SXMLIndex, {AIndex});
}

TXMLNode TXMLNode::FindChild(const String& AName) const {
  RequireNode();
  return TXMLNode(pugi::xml_node(FNode).child(AName.c_str()).internal_object());
}

int TXMLNode::IndexOf(const TXMLNode& AChild) const {
  RequireNode();
  int Index = 0;
  for (pugi::xml_node N = pugi::xml_node(FNode).first_child(); N; N = N.next_sibling()) {
    if (N.type() != pugi::node_element) continue;
    if (N.internal_object() == AChild.FNode) return Index;
    ++Index;
  }
  return -1;
}

TXMLNode TXMLNode::AddChild(const String& AName) {
  RequireNode();
  RequireName(AName);
  int Depth = 1;
  for (pugi::xml_node P = pugi::xml_node(FNode); P.parent().type() == pugi::node_element;
       P = P.parent())
    ++Depth;
  if (Depth >= MaxDepth) throw EXMLError::CreateFmt(SXMLAddTooDeep, {AName, MaxDepth});
  return TXMLNode(pugi::xml_node(FNode).append_child(AName.c_str()).internal_object());
}

void TXMLNode::RemoveChild(const TXMLNode& AChild) {
  RequireNode();
  if (IndexOf(AChild) < 0) throw EXMLError::CreateFmt(SXMLNotChild, {NodeName()});
  pugi::xml_node(FNode).remove_child(pugi::xml_node(AChild.FNode));
}

void TXMLNode::RemoveChild(int AIndex) { RemoveChild(Child(AIndex)); }

int TXMLNode::AttributeCount() const {
  RequireNode();
  int Count = 0;
  for (pugi::xml_attribute A = pugi::xml_node(FNode).first_attribute(); A; A = A.next_attribute())
    ++Count;
  return Count;
}

String TXMLNode::AttributeName(int AIndex) const {
  RequireNode();
  int Index = 0;
  if (AIndex >= 0)
    for (pugi::xml_attribute A = pugi::xml_node(FNode).first_attribute(); A; A = A.next_attribute())
      if (Index++ == AIndex) return A.name();
  throw EXMLError::CreateFmt(SXMLIndex, {AIndex});
}

bool TXMLNode::HasAttribute(const String& AName) const {
  RequireNode();
  return !pugi::xml_node(FNode).attribute(AName.c_str()).empty();
}

String TXMLNode::GetAttribute(const String& AName, const String& ADefault) const {
  RequireNode();
  pugi::xml_attribute A = pugi::xml_node(FNode).attribute(AName.c_str());
  return A.empty() ? ADefault : String(A.value());
}

bool TXMLNode::GetBoolAttribute(const String& AName, bool ADefault) const {
  if (!HasAttribute(AName)) return ADefault;
  String Value = GetAttribute(AName);
  const char* const Blanks = " \t\r\n";
  size_t First = Value.find_first_not_of(Blanks);
  String Trimmed = First == String::npos
                       ? String()
                       : Value.substr(First, Value.find_last_not_of(Blanks) - First + 1);
  if (Trimmed == "true" || Trimmed == "1") return true;
  if (Trimmed == "false" || Trimmed == "0") return false;
  throw EXMLError::CreateFmt(SXMLBadBool, {AName, NodeName(), Value});
}

void TXMLNode::SetAttribute(const String& AName, const String& AValue) {
  RequireNode();
  RequireName(AName);
  RequireText(AValue, "attribute value");
  pugi::xml_node Node(FNode);
  pugi::xml_attribute A = Node.attribute(AName.c_str());
  if (A.empty()) A = Node.append_attribute(AName.c_str());
  A.set_value(AValue.c_str());
}

void TXMLNode::SetBoolAttribute(const String& AName, bool AValue) {
  SetAttribute(AName, AValue ? "true" : "false");
}

bool TXMLNode::RemoveAttribute(const String& AName) {
  RequireNode();
  return pugi::xml_node(FNode).remove_attribute(AName.c_str());
}

// [SECTION] TXMLDocument
// ----------------------------------------------------------------------------

TXMLDocument::TXMLDocument() : FDocument(std::make_unique<pugi::xml_document>()) {}

TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::Replace(std::unique_ptr<pugi::xml_document> ADocument) {
  FDocument = std::move(ADocument);
}

void TXMLDocument::CreateDocument(const String& ADocumentElementName) {
  RequireName(ADocumentElementName);
  auto Document = std::make_unique<pugi::xml_document>();
  Document->append_child(ADocumentElementName.c_str());
  Replace(std::move(Document));
}

void TXMLDocument::Clear() { Replace(std::make_unique<pugi::xml_document>()); }

bool TXMLDocument::IsEmpty() const { return DocumentElement().IsNull(); }

TXMLNode TXMLDocument::DocumentElement() const {
  return TXMLNode(FDocument->document_element().internal_object());
}

namespace {

// Parses AXML or raises with the position; the caller's document is not touched either way.
std::unique_ptr<pugi::xml_document> ParseOrRaise(const String& AXML, const String* AFileName) {
  TParseFailure Failure;
  std::unique_ptr<pugi::xml_document> Document = Parse(AXML, Failure);
  if (Document) return Document;
  auto [Line, Column] = LineAndColumn(AXML, Failure.Offset);
  int Offset = static_cast<int>(Failure.Offset);
  if (AFileName)
    throw EXMLError::CreateFmt(SXMLLoadFile, {*AFileName, Failure.What, Line, Column, Offset});
  throw EXMLError::CreateFmt(SXMLLoad, {Failure.What, Line, Column, Offset});
}

}  // namespace

void TXMLDocument::LoadFromString(const String& AXML) { Replace(ParseOrRaise(AXML, nullptr)); }

void TXMLDocument::LoadFromStream(TStream& AStream) {
  Replace(ParseOrRaise(ReadToEnd(AStream), nullptr));
}

void TXMLDocument::LoadFromFile(const String& AFileName) {
  TFileStream* Stream = TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite);
  String Data;
  try {
    Data = ReadToEnd(*Stream);
  } catch (...) {
    Stream->Free();
    throw;
  }
  Stream->Free();
  Replace(ParseOrRaise(Data, &AFileName));
}

String TXMLDocument::SaveToString() const {
  if (IsEmpty()) throw EXMLError(SXMLNoDocumentElement);
  TStringWriter Writer;
  Writer.Data = SaveDeclaration;
  // The declaration is always ours: the document is written as UTF-8 whatever a loaded file said.
  FDocument->save(Writer, SaveIndent, pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
  return Writer.Data;
}

void TXMLDocument::SaveToStream(TStream& AStream) const {
  String Data = SaveToString();
  AStream.WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
}

void TXMLDocument::SaveToFile(const String& AFileName) const {
  // Made before the file is touched, so that an empty document leaves the old file as it was.
  String Data = SaveToString();
  SaveStreamToFileSafely(AFileName, [&Data](TStream& ADest) {
    ADest.WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
  });
}
