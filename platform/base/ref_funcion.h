#pragma once
// A callable passed to a function that calls it before it returns and keeps it no longer: a step
// run, retried or reported. Unlike std::function it neither copies the callable nor allocates,
// which a step whose lambda captures more than two references would do on every call. It only
// refers to the callable, so it is a parameter, never a variable or a member that outlives the
// call it was made for.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vex {

template <class Firma>
class RefFuncion;

template <class R, class... A>
class RefFuncion<R(A...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RefFuncion> && std::is_invocable_r_v<R, F&, A...>)
  RefFuncion(F&& f) noexcept  // NOLINT(google-explicit-constructor): stands where a lambda is written
      : objeto_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        llamar_([](void* o, A... a) -> R {
          return std::invoke(*static_cast<std::remove_reference_t<F>*>(o), std::forward<A>(a)...);
        }) {}

  R operator()(A... a) const { return llamar_(objeto_, std::forward<A>(a)...); }

 private:
  void* objeto_;
  R (*llamar_)(void*, A...);
};

}  // namespace vex
