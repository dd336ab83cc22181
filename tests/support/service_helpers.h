// Installing test doubles among the services: the record installed now with
// one service replaced, or changed by a small function, e.g.
//     ScopedServices use(test::servicesWith(&Services::prompter, &scripted));
//     ScopedServices use(test::servicesWith([&](Services& s) {
//         s.controls = &registry;
//         s.prompter = &scripted;
//     }));
#pragma once

#include <cstddef>
#include <type_traits>

#include "app/services.h"

namespace ludmark::test {

template <class Base, class Service, class Double>
requires std::is_base_of_v<Base, Services> Services servicesWith(Service* Base::*member,
                                                                 Double* replacement) {
    Services services = installedServices();
    services.*member = replacement;
    return services;
}

// The same with that service back to its headless default.
template <class Base, class Service>
requires std::is_base_of_v<Base, Services> Services servicesWith(Service* Base::*member, std::nullptr_t) {
    Services services = installedServices();
    services.*member = nullptr;
    return services;
}

template <class Change>
requires std::is_invocable_v<Change, Services&> Services servicesWith(Change&& change) {
    Services services = installedServices();
    change(services);
    return services;
}

}  // namespace ludmark::test
