// Reading a stored window description: a text tree of objects and their property values,
// turned into live components owned by a root form.
//
// The text format, one item per line (indentation is for the reader's eye only):
//
//     object Form4: TForm4
//       Caption = 'Quoril Test Project'
//       ClientWidth = 566
//       Font.Style = []
//       object Edit1: TEdit
//         Left = 319
//         OnKeyPress = Edit1KeyPress
//       end
//     end
//
// Values are decimal integers (-11), hexadecimal integers ($FF000005, taken as 32 bits),
// 'strings' (UTF-8; a quote inside is written twice: 'it''s'), identifiers (True, clBtnFace,
// bsDialog, a handler or component name) and sets ([akLeft, akTop]). Blank lines are ignored.
//
// ReadComponent creates every object of the tree in order, owned by the root, and for each one:
// sets its Name, binds the root's field of that name, gives it its parent (the enclosing object,
// or what the class's parent binder makes of it), writes its properties in order through the
// writers registered for its class and its base classes, and reads its children. References to
// other components are resolved, stored tab orders are applied, and then Loaded runs on the root
// and on every created component. Anything it cannot read raises EReadError naming the line.
#pragma once

#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quoril {

class TWinControl;

/// One property value as written in a description.
struct StoredValue {
    enum class Kind { Integer, String, Identifier, Set };
    Kind kind = Kind::Integer;
    int32_t integer = 0;               // Integer
    UnicodeString text;                // String
    std::string identifier;            // Identifier
    std::vector<std::string> members;  // Set
};

struct StoredProperty {
    std::string name;  // may be dotted: Font.Name
    StoredValue value;
    int line = 0;
};

struct StoredObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<StoredProperty> properties;
    std::vector<StoredObject> children;
};

/// Parses a description into its object tree. Malformed text raises EReadError "Line N: ...".
StoredObject ParseDescription(std::string_view text);

// Value conversions for property writers. Each raises EReadError (without a line: the reader
// adds it) when the value has another form.
int32_t ReadInteger(const StoredValue& value);
bool ReadBoolean(const StoredValue& value);
UnicodeString ReadString(const StoredValue& value);
const std::string& ReadIdentifier(const StoredValue& value);
/// A colour: a named colour (clWindow, clSkyBlue, ...) or an integer.
TColor ReadColor(const StoredValue& value);
/// A set: the bits of its members, each looked up in a table of names.
uint32_t ReadSet(const StoredValue& value, std::initializer_list<std::pair<const char*, uint32_t>> names);

/// The value paired with `identifier` in [first, last); EReadError when it is not there.
template <class It>
auto LookUpName(const std::string& identifier, It first, It last) -> decltype(first->second) {
    for (; first != last; ++first)
        if (identifier == first->first) return first->second;
    throw EReadError(u"unknown value '" + FromUtf8(identifier) + u"'");
}

/// The identifier looked up in a table of names.
template <class E>
E ReadEnum(const StoredValue& value, std::initializer_list<std::pair<const char*, E>> names) {
    return LookUpName(ReadIdentifier(value), names.begin(), names.end());
}

/// What the root form offers the reader by name: its component fields and its event handlers.
class FormBindings {
public:
    /// The component named `name` is stored into `slot`; it must be a T.
    template <class T>
    void Field(const std::string& name, T*& slot) {
        fields_[name] = [&slot](TComponent* component) {
            T* typed = dynamic_cast<T*>(component);
            if (typed) slot = typed;
            return typed != nullptr;
        };
    }
    /// An event property naming `name` gets this method of `object`. The event's type must match
    /// the method's signature exactly.
    template <class Obj, class R, class... A>
    void Handler(const std::string& name, Obj* object, R (Obj::*method)(A...)) {
        handlers_[name] = TEvent<R(A...)>(MethodOf(object, method));
    }

    /// The handler registered as `name`, or null.
    const std::any* FindHandler(const std::string& name) const;
    /// Binds the field named `name` (if there is one); false when the component has the wrong class.
    bool BindField(const std::string& name, TComponent* component) const;
    std::vector<std::string> FieldNames() const;

private:
    std::map<std::string, std::function<bool(TComponent*)>> fields_;
    std::map<std::string, std::any> handlers_;
};

/// The state of one reading, handed to property writers.
class ReadContext {
public:
    explicit ReadContext(const FormBindings& bindings) : bindings_(bindings) {}

    /// The event handler registered as `name`, converted to the event's type; EReadError when
    /// there is none or it has another signature.
    template <class Event>
    Event Handler(const std::string& name) const {
        const std::any* found = bindings_.FindHandler(name);
        if (!found) throw EReadError(u"no event handler named '" + FromUtf8(name) + u"'");
        const Event* typed = std::any_cast<Event>(found);
        if (!typed) throw EReadError(u"handler '" + FromUtf8(name) + u"' does not fit this event");
        return *typed;
    }
    /// Calls `assign` with the component named `name` once the whole tree has been read (the
    /// component may be described further down). EReadError then if there is none.
    void ResolveLater(const std::string& name, std::function<void(TComponent&)> assign);
    /// Applies a stored tab order once every sibling exists (in ascending order per window, so
    /// that any order of the description gives the same result).
    void SetTabOrderLater(TWinControl& control, int order);

    // Used by the reader: the line and subject ("Edit1.TabOrder") of the property being written.
    void SetPosition(int line, UnicodeString subject) {
        line_ = line;
        subject_ = std::move(subject);
    }
    void RegisterName(const std::string& name, TComponent* component, int line);
    TComponent* FindComponent(const std::string& name) const;
    /// Resolves the references and applies the tab orders collected so far.
    void FinishReferences();

private:
    struct Reference {
        std::string name;
        int line;
        UnicodeString subject;
        std::function<void(TComponent&)> assign;
    };
    struct TabOrder {
        TWinControl* control;
        int order;
        int line;
        UnicodeString subject;
    };
    const FormBindings& bindings_;
    int line_ = 0;
    UnicodeString subject_;
    std::map<std::string, TComponent*> components_;
    std::vector<Reference> references_;
    std::vector<TabOrder> tabOrders_;
};

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;
using PropertyWriter = std::function<void(TComponent& target, const StoredValue& value, ReadContext& context)>;
/// Places a child described inside `enclosing` (default: a control gets it as Parent).
using ParentBinder = std::function<void(TComponent& child, TComponent& enclosing)>;

/// Registers a class by name with its base class (empty for none). A class with no factory can
/// only be a root. Registering a name again replaces the factory and base but keeps writers.
void RegisterComponentClass(const std::string& name, const std::string& base, ComponentFactory factory);
void RegisterPropertyWriter(const std::string& className, const std::string& property, PropertyWriter writer);
void RegisterParentBinder(const std::string& className, ParentBinder binder);
/// Limits the base classes' properties that a description may set on className (and on its
/// descendants) to `names`: such a class publishes its own properties and the inherited ones it
/// names; any other inherited property is unknown to the reader. A dotted property matches by
/// its first part ("Font" admits "Font.Name"). Classes that name none publish all they inherit.
void RegisterRepublished(const std::string& className, std::vector<std::string> names);

/// Registers the platform's own classes (TControl, TWinControl, TForm, TEdit, TCheckBox, TMemo,
/// TPageControl, TTabSheet, ...). Idempotent; ReadComponent calls it.
void RegisterPlatformClasses();

/// Reads `text` into `root`, whose class must be the root object's class (and be registered).
/// Raises EReadError on any fault; components created so far stay owned by root.
void ReadComponent(TComponent& root, std::string_view text, const FormBindings& bindings);

/// A typed helper for registering one class and its property writers.
template <class C>
class ClassRegistrar {
public:
    /// Registers C as `name`, derived from `base`; creatable when C has a constructor taking
    /// its owner, unless `rootOnly`.
    ClassRegistrar(const std::string& name, const std::string& base, bool rootOnly = false) : name_(name) {
        ComponentFactory factory;
        if constexpr (std::is_constructible_v<C, TComponent*>) {
            if (!rootOnly) factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
        }
        RegisterComponentClass(name, base, std::move(factory));
    }

    /// The inherited properties this class publishes (RegisterRepublished).
    ClassRegistrar& Republishes(std::initializer_list<const char*> names) {
        RegisterRepublished(name_, std::vector<std::string>(names.begin(), names.end()));
        return *this;
    }
    /// A writer with any conversion: fn(C&, const StoredValue&, ReadContext&).
    template <class F>
    ClassRegistrar& Property(const std::string& property, F fn) {
        RegisterPropertyWriter(name_, property,
                               [fn, name = name_](TComponent& target, const StoredValue& value, ReadContext& context) {
                                   C* typed = dynamic_cast<C*>(&target);
                                   if (!typed) throw EReadError(u"the object is not a " + FromUtf8(name));
                                   fn(*typed, value, context);
                               });
        return *this;
    }
    template <class B, class A>
    ClassRegistrar& Integer(const std::string& property, void (B::*setter)(A)) {
        return Property(property, [setter](C& c, const StoredValue& v, ReadContext&) { (c.*setter)(static_cast<A>(ReadInteger(v))); });
    }
    template <class B>
    ClassRegistrar& Boolean(const std::string& property, void (B::*setter)(bool)) {
        return Property(property, [setter](C& c, const StoredValue& v, ReadContext&) { (c.*setter)(ReadBoolean(v)); });
    }
    template <class B>
    ClassRegistrar& String(const std::string& property, void (B::*setter)(const UnicodeString&)) {
        return Property(property, [setter](C& c, const StoredValue& v, ReadContext&) { (c.*setter)(ReadString(v)); });
    }
    template <class B>
    ClassRegistrar& Color(const std::string& property, void (B::*setter)(TColor)) {
        return Property(property, [setter](C& c, const StoredValue& v, ReadContext&) { (c.*setter)(ReadColor(v)); });
    }
    template <class B, class E>
    ClassRegistrar& Enum(const std::string& property, void (B::*setter)(E), std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<const char*, E>> table(names);
        return Property(property, [setter, table](C& c, const StoredValue& v, ReadContext&) {
            (c.*setter)(LookUpName(ReadIdentifier(v), table.begin(), table.end()));
        });
    }
    /// An event field (TEvent member) connected to a handler of the root by name.
    template <class B, class Ev>
    ClassRegistrar& Event(const std::string& property, Ev B::*field) {
        return Property(property, [field](C& c, const StoredValue& v, ReadContext& context) {
            c.*field = context.Handler<Ev>(ReadIdentifier(v));
        });
    }

private:
    std::string name_;
};

}  // namespace quoril
