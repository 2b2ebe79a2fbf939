/*
 * Checks how a constraint drives a widget's height or width: at once when the duration is zero,
 * and gradually under a fake clock otherwise. The fixture ties one height constraint, starting at
 * 22, to a bare widget. Tests change the constant, let time run, then compare the target, the
 * presented value and the widget's own limits.
 */
#include "editor/LayoutConstraint.h"

#include "support/FakeClock.h"
#include "support/TurnPump.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class LayoutConstraintTest : public ::testing::Test {
protected:
    // Lets the clock run `seconds` in frame-sized steps, so each step's closure gets its turn.
    void run(double seconds) {
        for (double elapsed = 0; elapsed < seconds; elapsed += 0.01) {
            clock.advance(0.01);
            pumpTurns(2);
        }
    }

    // Destruction runs in reverse order of declaration, so the constraint goes before the widget
    // it points at.
    FakeClock clock;
    QWidget item;
    LayoutConstraint height{&item, LayoutConstraint::Attribute::height, 22};
};

} // namespace

TEST_F(LayoutConstraintTest, WithoutADurationTheItemTakesTheConstantAtOnce) {
    EXPECT_EQ(item.maximumHeight(), 22);
    height.updateConstant(0, 0);
    EXPECT_EQ(height.constant(), 0);
    EXPECT_EQ(item.maximumHeight(), 0);
    EXPECT_FALSE(height.isAnimating());

    LayoutConstraint width(&item, LayoutConstraint::Attribute::width, 0);
    // A fraction is rounded to the nearest pixel, 31.6 to 32, and a width pins both limits.
    width.updateConstant(31.6, 0);
    EXPECT_EQ(item.minimumWidth(), 32);
    EXPECT_EQ(item.maximumWidth(), 32);
}

TEST_F(LayoutConstraintTest, AnimatesOverTheDurationAndEndsOnTheConstant) {
    height.updateConstant(0, 0.2);
    EXPECT_EQ(height.constant(), 0);
    EXPECT_EQ(height.presentedConstant(), 22);
    EXPECT_TRUE(height.isAnimating());

    run(0.1);
    EXPECT_GT(height.presentedConstant(), 0);
    EXPECT_LT(height.presentedConstant(), 22);

    run(0.15);
    EXPECT_FALSE(height.isAnimating());
    EXPECT_EQ(height.presentedConstant(), 0);
    EXPECT_EQ(item.maximumHeight(), 0);
}

TEST_F(LayoutConstraintTest, ALaterCallTakesOverFromWhereTheItemStands) {
    height.updateConstant(0, 0.2);
    run(0.1);
    const qreal halfway = height.presentedConstant();
    height.updateConstant(22, 0.2);
    EXPECT_EQ(height.presentedConstant(), halfway);
    run(0.3);
    EXPECT_EQ(height.presentedConstant(), 22);

    height.updateConstant(0, 0.2);
    // A zero duration must also end the animation towards 0, or the following 0.3 seconds would
    // carry the height away from 10.
    height.updateConstant(10, 0);
    run(0.3);
    EXPECT_EQ(height.presentedConstant(), 10);
    EXPECT_EQ(item.maximumHeight(), 10);
}
