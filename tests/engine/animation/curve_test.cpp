// Curves: holding outside the keys, linear and Hermite segments, and the field reader.
#include <gtest/gtest.h>

#include "engine/animation/curve.h"

using engine::Curve;
using engine::CurveKey;

TEST(Curve, EvaluatesBetweenAndBeyondItsKeys) {
    // The keys come in out of time order, so the values below hold only if the curve puts them in
    // order itself. A quarter of the way from (0, 0) to (1, 10) the line gives 2.5, and beyond
    // either end the nearest key's value holds.
    Curve linear({{1, 10}, {0, 0}, {2, 10}});
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 10}, {3, 10}};
    for (auto [t, v] : cases) EXPECT_FLOAT_EQ(linear.evaluate(t), v) << t;
    EXPECT_FLOAT_EQ(Curve().evaluate(1), 0);

    CurveKey a{0, 0, 0, 0, true}, b{1, 1, 0, 0, true};
    Curve eased({a, b});
    // With both slopes zero the Hermite segment is 3t² - 2t³: exactly 0.5 at the middle, but 0.028
    // at 0.1, well below the straight line.
    EXPECT_FLOAT_EQ(eased.evaluate(0.5f), 0.5f);
    EXPECT_LT(eased.evaluate(0.1f), 0.1f) << "flat tangents ease in";
    CurveKey c{0, 0, 1, 1, true}, d{1, 1, 1, 1, true};
    EXPECT_NEAR(Curve({c, d}).evaluate(0.3f), 0.3f, 1e-6) << "unit tangents give a straight line";
}

TEST(Curve, ReadsKeysFromAFieldValue) {
    struct NoRefs : engine::FieldContext {
        engine::GameObject* object(const std::string&) override { return nullptr; }
        engine::Component* component(const std::string&) override { return nullptr; }
    } ctx;
    using engine::Value;
    Curve curve;
    // Two numbers make a key without tangents, four a key with them; zero tangents still count as
    // given.
    engine::FieldTraits<Curve>::read(
        curve, Value(Value::Array{Value(Value::Array{0.0, 1.0}), Value(Value::Array{2.0, 3.0, 0.0, 0.0})}),
        ctx);
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_FALSE(curve.keys()[0].hasTangents);
    EXPECT_TRUE(curve.keys()[1].hasTangents);
    EXPECT_THROW(engine::FieldTraits<Curve>::read(curve, Value(Value::Array{Value(Value::Array{1.0})}), ctx),
                 engine::FieldError);
    EXPECT_THROW(engine::FieldTraits<Curve>::read(curve, Value("x"), ctx), engine::FieldError);
}
