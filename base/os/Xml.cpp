/*
 * Wraps the MSXML DOM in counted XmlNode references: it creates, loads and saves documents, steps
 * through children, and reads and writes attributes. Both ways to a document pass through
 * make_document, which sets the parser's limits before anything is parsed. Inside a function, Com,
 * Bstr and the variant classes own what COM hands out, and a reference that leaves is moved into
 * an XmlNode. Failures come back as an empty node or false; only a file over the size limit is
 * logged.
 */
#include "os/Xml.h"

#include <windows.h>
#include <msxml2.h>

#include <utility>

#include "liba/Text.h"
#include "os/File.h"
#include "os/Log.h"
#include "os/Path.h"

using liba::operator<<;

namespace os {

namespace {

// The import library has no MSXML identifiers; these are the published ones.
const CLSID clsid_dom_document30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
const IID iid_node = {0x2933bf80, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const IID iid_document = {0x2933bf81, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const IID iid_element = {0x2933bf86, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const IID iid_document2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Owns one reference of an interface.
template <class Interface>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    // For calls that store a new reference. It does not release a pointer already held, so use it
    // only while the object is empty.
    Interface** out() { return &p_; }
    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives the reference to the caller, who must release it; here that is an XmlNode.
    Interface* release() {
        Interface* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    Interface* p_ = nullptr;
};

template <class Interface>
bool query(IUnknown* from, const IID& iid, Com<Interface>& to) {
    // The cast hides the type from the compiler, so the identifier passed must be that of
    // Interface. On success the new reference belongs to the target, and the source keeps its own.
    return from && SUCCEEDED(from->QueryInterface(iid, reinterpret_cast<void**>(to.out()))) && to;
}

// Owns a BSTR for the length of a call. The length is passed explicitly, so nulls inside the text
// survive both ways, and a null BSTR reads as the empty text.
class Bstr {
public:
    explicit Bstr(const std::wstring& text) : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b_); }
    BSTR get() const { return b_; }
    BSTR* out() { return &b_; }
    std::wstring text() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

private:
    BSTR b_ = nullptr;
};

// A VARIANT holding a text, cleared when it goes.
class TextVariant {
public:
    explicit TextVariant(const std::wstring& text) {
        // The variant must be initialised before its fields are set; from then on VariantClear
        // frees the string.
        VariantInit(&v_);
        v_.vt = VT_BSTR;
        v_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    TextVariant(const TextVariant&) = delete;
    TextVariant& operator=(const TextVariant&) = delete;
    ~TextVariant() { VariantClear(&v_); }
    const VARIANT& get() const { return v_; }

private:
    VARIANT v_;
};

// A file's bytes as the DOM takes them, cleared when it goes; empty when the
// file cannot be read whole or holds more than max_size bytes.
class FileBytesVariant {
public:
    // Every early return leaves the variant VT_EMPTY, which operator bool reports as no data.
    FileBytesVariant(const std::wstring& path, unsigned max_size) {
        VariantInit(&v_);
        File file(path, File::read_mode);
        const unsigned size = file.size();
        // An empty file ends here as well; it could not hold a document anyway.
        if (size == 0) return;
        if (size > max_size) {
            log() << L"xml_load_file: " << path << L" not read: " << std::to_wstring(size) << L" bytes, more than "
                  << std::to_wstring(max_size) << L"\n";
            return;
        }
        // Handing over raw bytes instead of text leaves it to the parser to detect the encoding
        // from the byte-order mark or the XML declaration.
        SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, size);
        void* data = nullptr;
        if (!bytes || FAILED(SafeArrayAccessData(bytes, &data))) {
            if (bytes) SafeArrayDestroy(bytes);
            return;
        }
        const bool whole = file.read(data, size) == size;
        // Must come before SafeArrayDestroy, which refuses an array that is still locked.
        SafeArrayUnaccessData(bytes);
        if (!whole) {
            SafeArrayDestroy(bytes);
            return;
        }
        // From here VariantClear destroys the array; until now each failing path had to do so
        // itself.
        v_.vt = VT_ARRAY | VT_UI1;
        v_.parray = bytes;
    }
    FileBytesVariant(const FileBytesVariant&) = delete;
    FileBytesVariant& operator=(const FileBytesVariant&) = delete;
    ~FileBytesVariant() { VariantClear(&v_); }
    explicit operator bool() const { return v_.vt != VT_EMPTY; }
    const VARIANT& get() const { return v_; }

private:
    VARIANT v_;
};

VARIANT bool_variant(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a plain bool must not be stored directly.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Files from outside must not pull in others: no DTD, no external
// entities, no validation, and no loading in the background.
bool make_document(Com<IXMLDOMDocument2>& document) {
    if (FAILED(CoCreateInstance(clsid_dom_document30, nullptr, CLSCTX_INPROC_SERVER, iid_document2,
                                reinterpret_cast<void**>(document.out()))) ||
        !document) {
        return false;
    }
    Bstr prohibit_dtd(L"ProhibitDTD");
    // One refused setting fails the whole document, so no caller gets one with only part of the
    // limits in place.
    return SUCCEEDED(document->put_async(VARIANT_FALSE)) && SUCCEEDED(document->put_validateOnParse(VARIANT_FALSE)) &&
           SUCCEEDED(document->put_resolveExternals(VARIANT_FALSE)) &&
           SUCCEEDED(document->setProperty(prohibit_dtd.get(), bool_variant(true)));
}

// The node gets a reference of its own, so the document lives on when the caller's Com object
// releases its own.
XmlNode as_node(IUnknown* object) {
    Com<IXMLDOMNode> node;
    if (!query(object, iid_node, node)) return XmlNode();
    return XmlNode(node.release());
}

}

XmlNode::XmlNode(const XmlNode& other) : node_(other.node_) {
    if (node_) node_->AddRef();
}

// The parameter is already a copy or a moved node. After the swap it carries the old reference and
// releases it on return, so assigning a node to itself needs no test.
XmlNode& XmlNode::operator=(XmlNode other) noexcept {
    std::swap(node_, other.node_);
    return *this;
}

XmlNode::~XmlNode() {
    if (node_) node_->Release();
}

XmlNode xml_create_document() {
    Com<IXMLDOMDocument2> document;
    if (!make_document(document)) return XmlNode();
    return as_node(document.get());
}

XmlNode xml_load_file(const std::wstring& path, unsigned max_size) {
    FileBytesVariant bytes(path, max_size);
    Com<IXMLDOMDocument2> document;
    // The bytes are tested first, so a missing or oversized file costs no COM object.
    if (!bytes || !make_document(document)) return XmlNode();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // A file that does not parse gives S_FALSE, which SUCCEEDED would let through; hence the exact
    // test for S_OK.
    if (document->load(bytes.get(), &loaded) != S_OK || loaded != VARIANT_TRUE) return XmlNode();
    // Not every DOM honours ProhibitDTD: a document that got one is refused.
    Com<IXMLDOMDocumentType> doctype;
    if (document->get_doctype(doctype.out()) == S_OK && doctype) return XmlNode();
    return as_node(document.get());
}

bool xml_save_file(const XmlNode& document, const std::wstring& path) {
    Com<IXMLDOMDocument> dom;
    if (!query(document.get(), iid_document, dom)) return false;
    // The DOM knows nothing of path macros, so they are expanded before it gets the name.
    TextVariant file(expand_path(path));
    return dom->save(file.get()) == S_OK;
}

std::vector<XmlNode> xml_children(const XmlNode& node) {
    std::vector<XmlNode> children;
    if (!node) return children;
    IXMLDOMNode* next = nullptr;
    // Each pointer received carries a reference, which the vector's new node takes over; the next
    // step then starts from that last node.
    for (HRESULT hr = node.get()->get_firstChild(&next); hr == S_OK && next;
         hr = children.back().get()->get_nextSibling(&next)) {
        children.emplace_back(next);
        // Cleared so that a call that stores nothing cannot leave the previous child to be added
        // twice.
        next = nullptr;
    }
    return children;
}

XmlNode xml_find_child(const XmlNode& node, const std::wstring& name) {
    if (!node) return XmlNode();
    XmlNode child;
    IXMLDOMNode* next = nullptr;
    for (HRESULT hr = node.get()->get_firstChild(&next); hr == S_OK && next; hr = child.get()->get_nextSibling(&next)) {
        // The old child is released only now, after get_nextSibling has used it. For a child that
        // matches, the same reference goes back to the caller.
        child = XmlNode(next);
        next = nullptr;
        Bstr child_name;
        // Text and comment nodes take part under the names "#text" and "#comment", so they do not
        // match an element's name.
        if (child.get()->get_nodeName(child_name.out()) == S_OK && child_name.text() == name) return child;
    }
    return XmlNode();
}

XmlNode xml_append_element(const XmlNode& node, const std::wstring& name) {
    if (!node) return XmlNode();
    Com<IXMLDOMDocument> document;
    DOMNodeType type = NODE_INVALID;
    if (node.get()->get_nodeType(&type) != S_OK) return XmlNode();
    // A document has no owner document, so it is asked for its own document interface; any other
    // node leads to its owner.
    if (type == NODE_DOCUMENT) {
        if (!query(node.get(), iid_document, document)) return XmlNode();
    } else if (node.get()->get_ownerDocument(document.out()) != S_OK || !document) {
        return XmlNode();
    }
    Com<IXMLDOMElement> element;
    Bstr element_name(name);
    // The new element belongs to the document but is not in the tree yet; if the append fails, it
    // is released and the tree stays as it was.
    if (document->createElement(element_name.get(), element.out()) != S_OK || !element) return XmlNode();
    Com<IXMLDOMNode> appended;
    // The DOM refuses a second root element, so appending to a document that already has one gives
    // an empty node.
    if (node.get()->appendChild(element.get(), appended.out()) != S_OK || !appended) return XmlNode();
    return XmlNode(appended.release());
}

void xml_set_attribute(const XmlNode& element, const std::wstring& name, const std::wstring& value) {
    Com<IXMLDOMElement> dom;
    // Only elements pass this query; for any other node the call silently does nothing.
    if (!query(element.get(), iid_element, dom)) return;
    Bstr attribute(name);
    TextVariant text(value);
    // An attribute of that name that is already there gets the new value; no second one is added.
    dom->setAttribute(attribute.get(), text.get());
}

bool xml_get_attribute(const XmlNode& node, const std::wstring& name, std::wstring& value) {
    if (!node) return false;
    Com<IXMLDOMNamedNodeMap> attributes;
    Com<IXMLDOMNode> attribute;
    Bstr attribute_name(name);
    // Nodes that cannot have attributes give S_FALSE and no map, and a missing name gives S_FALSE
    // and no node; both end as false, with the value untouched.
    if (node.get()->get_attributes(attributes.out()) != S_OK || !attributes ||
        attributes->getNamedItem(attribute_name.get(), attribute.out()) != S_OK || !attribute) {
        return false;
    }
    VARIANT text;
    VariantInit(&text);
    if (attribute->get_nodeValue(&text) != S_OK || text.vt != VT_BSTR) {
        VariantClear(&text);
        return false;
    }
    // The stored length is used, not the first null, and a null BSTR counts as an empty value.
    value.assign(text.bstrVal ? text.bstrVal : L"", text.bstrVal ? SysStringLen(text.bstrVal) : 0);
    VariantClear(&text);
    return true;
}

bool xml_read_attribute(const XmlNode& node, const std::wstring& name, std::wstring& value) {
    return xml_get_attribute(node, name, value);
}

bool xml_read_attribute(const XmlNode& node, const std::wstring& name, bool& value) {
    std::wstring text;
    // Conversion runs only when the attribute exists, so a missing one leaves the target alone.
    return xml_get_attribute(node, name, text) && liba::from_text(text, value);
}

bool xml_read_attribute(const XmlNode& node, const std::wstring& name, int& value) {
    std::wstring text;
    return xml_get_attribute(node, name, text) && liba::from_text(text, value);
}

void xml_write_attribute(const XmlNode& element, const std::wstring& name, const std::wstring& value) {
    xml_set_attribute(element, name, value);
}

void xml_write_attribute(const XmlNode& element, const std::wstring& name, const wchar_t* value) {
    // The literal becomes a std::wstring here, so the same path stores it as for any other text.
    xml_set_attribute(element, name, value);
}

void xml_write_attribute(const XmlNode& element, const std::wstring& name, bool value) {
    std::wstring text;
    liba::to_text(value, text);
    xml_set_attribute(element, name, text);
}

void xml_write_attribute(const XmlNode& element, const std::wstring& name, int value) {
    std::wstring text;
    liba::to_text(value, text);
    xml_set_attribute(element, name, text);
}

}
