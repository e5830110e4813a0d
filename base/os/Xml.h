#pragma once

#include <string>
#include <vector>

struct IXMLDOMNode;

namespace os {

// A counted reference to a DOM node (a document is a node too); empty for
// no node. Every helper below takes an empty node and then fails.
class XmlNode {
public:
    XmlNode() = default;
    // Takes over the caller's reference.
    explicit XmlNode(IXMLDOMNode* node) : node_(node) {}
    XmlNode(const XmlNode& other);
    XmlNode(XmlNode&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    XmlNode& operator=(XmlNode other) noexcept;
    ~XmlNode();

    explicit operator bool() const { return node_ != nullptr; }
    IXMLDOMNode* get() const { return node_; }

private:
    IXMLDOMNode* node_ = nullptr;
};

// Documents load synchronously, never validate and never read a DTD or an
// external entity: a file with a document type declaration does not load.
// COM must be initialised for the calling thread.
XmlNode xml_create_document();
// Paths go through expand_path. A missing or broken file gives no node, and
// so does one of more than max_size bytes (logged) or one that is no
// regular disk file (os::File reads it, so a device is never read).
XmlNode xml_load_file(const std::wstring& path, unsigned max_size);
bool xml_save_file(const XmlNode& document, const std::wstring& path);

// Every child of the node in document order, whatever its kind, found by
// stepping from sibling to sibling: linear in the children, where a fetch by
// index walks from the first child each time.
std::vector<XmlNode> xml_children(const XmlNode& node);
// The first child of exactly that name (case included).
XmlNode xml_find_child(const XmlNode& node, const std::wstring& name);
// Appends a new element as the node's last child, made by its document.
XmlNode xml_append_element(const XmlNode& node, const std::wstring& name);

void xml_set_attribute(const XmlNode& element, const std::wstring& name, const std::wstring& value);
// False when the node has no such attribute.
bool xml_get_attribute(const XmlNode& node, const std::wstring& name, std::wstring& value);

// Typed attributes with the value texts of liba/Text.h. A failed read keeps
// the target, except that an int read stores 0 where text stands in place
// of the first digit.
bool xml_read_attribute(const XmlNode& node, const std::wstring& name, std::wstring& value);
bool xml_read_attribute(const XmlNode& node, const std::wstring& name, bool& value);
bool xml_read_attribute(const XmlNode& node, const std::wstring& name, int& value);
void xml_write_attribute(const XmlNode& element, const std::wstring& name, const std::wstring& value);
// Keeps a literal text from turning into a bool.
void xml_write_attribute(const XmlNode& element, const std::wstring& name, const wchar_t* value);
void xml_write_attribute(const XmlNode& element, const std::wstring& name, bool value);
void xml_write_attribute(const XmlNode& element, const std::wstring& name, int value);

}
