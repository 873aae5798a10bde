// objectCast<T*>(object): what dynamic_cast<T*>(object) answers for the database's classes, cheaper where the
// class allows it. Opening and filtering objects asks "is this a Line?" millions of times on a large sheet, and a
// dynamic_cast walks the class hierarchy comparing type names; here a class that nothing derives from (final) is
// one comparison of the object's exact type, Entity is the object's own answer (asEntity), and only the classes
// with subclasses still take the dynamic_cast.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "host/db/entity.h"

namespace host::db {

template <class Target, class Source>
Target objectCast(Source* object) noexcept {
    static_assert(std::is_pointer_v<Target>, "objectCast<T*>: the target is a pointer type");
    using Pointee = std::remove_pointer_t<Target>;
    using Class = std::remove_cv_t<Pointee>;
    static_assert(std::is_const_v<Pointee> || !std::is_const_v<Source>, "objectCast may not cast away const");
    static_assert(std::is_base_of_v<DbObject, Class>, "objectCast is for the database's classes");
    if constexpr (std::is_base_of_v<Class, std::remove_cv_t<Source>>) {
        return object;
    } else if constexpr (std::is_same_v<Class, Entity>) {
        if (!object) return nullptr;
        // The object is as const as Source says; asEntity answers a const view of it.
        return const_cast<Target>(object->asEntity());
    } else if constexpr (std::is_final_v<Class> && !std::is_base_of_v<std::remove_cv_t<Source>, Class>) {
        return nullptr;  // single inheritance: no object of a class outside Source's family is a Source
    } else if constexpr (std::is_final_v<Class>) {
        return object && typeid(*object) == typeid(Class) ? static_cast<Target>(object) : nullptr;
    } else {
        return dynamic_cast<Target>(object);
    }
}

}  // namespace host::db
