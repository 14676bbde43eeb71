// Flags kept as 0 or 1 in float arrays, so they load and store as vectors like the rest of a lane
// bank. Included by each lane renderer once per instruction set (after the SIMD library's header).

// clang-format off
#if defined (KESTRAVO_ENGINE_LANE_FLAGS_INL_H_) == defined (HWY_TARGET_TOGGLE)
 #ifdef KESTRAVO_ENGINE_LANE_FLAGS_INL_H_
  #undef KESTRAVO_ENGINE_LANE_FLAGS_INL_H_
 #else
  #define KESTRAVO_ENGINE_LANE_FLAGS_INL_H_
 #endif
// clang-format on

 #include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace kv::HWY_NAMESPACE
{
// Lanes holding a positive value are set.
template <class D>
HWY_INLINE hwy::HWY_NAMESPACE::Mask<D> loadLaneFlags (D d, const float* p) noexcept
{
    namespace hn = hwy::HWY_NAMESPACE;
    return hn::Gt (hn::Load (d, p), hn::Zero (d));
}

template <class D>
HWY_INLINE void storeLaneFlags (D d, hwy::HWY_NAMESPACE::Mask<D> m, float* p) noexcept
{
    namespace hn = hwy::HWY_NAMESPACE;
    hn::Store (hn::IfThenElseZero (m, hn::Set (d, 1.0f)), d, p);
}
} // namespace kv::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
