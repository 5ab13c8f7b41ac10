// The XML document object: a tree of elements with attributes and text, loaded from and saved to
// files and streams as indented UTF-8.
#pragma once

#include "rtl/Streams.h"

#include <memory>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

// Everything the document refuses: damaged input (with its line, column and byte offset), names
// that are not XML names, text that is not UTF-8, and use of an element handle that refers to
// nothing.
DECLARE_EXCEPTION(EXMLError, Exception);

class TXMLDocument;

// A handle to one element of a document. The document owns the element; a handle is only a
// reference and is cheap to copy. A handle is null when a lookup found nothing; every operation
// except IsNull raises EXMLError on a null handle. A handle is valid until its element is removed
// or its document is freed, emptied or loaded again.
class TXMLNode {
 public:
  TXMLNode() = default;

  bool IsNull() const { return FNode == nullptr; }
  explicit operator bool() const { return FNode != nullptr; }
  bool operator==(const TXMLNode& AOther) const { return FNode == AOther.FNode; }

  String NodeName() const;
  // The element's text: its character data, without that of child elements. Setting it replaces
  // that character data and keeps the child elements; its line ends become "\n", as they would
  // after saving and loading again.
  String Text() const;
  void SetText(const String& AText);

  // The parent element; null for the document element.
  TXMLNode Parent() const;

  // Child elements, in document order. Character data and other nodes are not counted.
  int ChildCount() const;
  // Raises EXMLError when AIndex is outside 0 .. ChildCount() - 1.
  TXMLNode Child(int AIndex) const;
  // The first child element named AName (case-sensitive, as XML names are), or a null handle.
  TXMLNode FindChild(const String& AName) const;
  // The position of AChild among the child elements, or -1 when it is not one of them.
  int IndexOf(const TXMLNode& AChild) const;
  // Appends a new empty element.
  TXMLNode AddChild(const String& AName);
  // Removes a child element with everything inside it; raises EXMLError when it is not a child.
  void RemoveChild(const TXMLNode& AChild);
  void RemoveChild(int AIndex);

  int AttributeCount() const;
  String AttributeName(int AIndex) const;
  bool HasAttribute(const String& AName) const;
  String GetAttribute(const String& AName, const String& ADefault = String()) const;
  // XML's Boolean forms "true", "false", "1" and "0", surrounding blanks ignored. A missing
  // attribute gives ADefault; any other text raises EXMLError naming the attribute and element.
  bool GetBoolAttribute(const String& AName, bool ADefault = false) const;
  // Adds the attribute or replaces its value; the value is escaped when saved.
  void SetAttribute(const String& AName, const String& AValue);
  // Writes "true" or "false".
  void SetBoolAttribute(const String& AName, bool AValue);
  // False when there was no such attribute.
  bool RemoveAttribute(const String& AName);

 private:
  friend class TXMLDocument;
  explicit TXMLNode(pugi::xml_node_struct* ANode) : FNode(ANode) {}
  void RequireNode() const;

  pugi::xml_node_struct* FNode = nullptr;
};

// An XML document: an optional document element and its tree. A failed load raises EXMLError (or
// the file stream's error for a file that cannot be opened) and leaves the document as it was.
class TXMLDocument : public TObject {
  DECLARE_CLASS(TXMLDocument, TObject)
 public:
  TXMLDocument();

  // Replaces the contents with a new document holding only an empty document element.
  void CreateDocument(const String& ADocumentElementName);
  // Removes everything; DocumentElement() is then null.
  void Clear();
  bool IsEmpty() const;
  TXMLNode DocumentElement() const;

  // The whole of the input must be one well-formed UTF-8 document (a byte-order mark is allowed).
  void LoadFromString(const String& AXML);
  // Reads from the stream's position to its end.
  void LoadFromStream(TStream& AStream);
  // Opened read-only, denying writes to others while it is read.
  void LoadFromFile(const String& AFileName);

  // Version 1.0 declaration, UTF-8, two-space indent, "\n" line ends. Raises EXMLError for a
  // document without a document element, since that would not load again.
  String SaveToString() const;
  // Writes at the stream's position.
  void SaveToStream(TStream& AStream) const;
  // Writes a new file next to the old one and puts it in place only after a complete write; on
  // any failure the old file is untouched.
  void SaveToFile(const String& AFileName) const;

 protected:
  ~TXMLDocument() override;

 private:
  void Replace(std::unique_ptr<pugi::xml_document> ADocument);

  std::unique_ptr<pugi::xml_document> FDocument;
};
