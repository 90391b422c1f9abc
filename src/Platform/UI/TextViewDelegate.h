#pragma once
#include "Platform/UI/TextViewRange.h"
#include <QString>

namespace kit {

class TextView;

// Asked before each change the user makes and told after. Every member has a default, so a delegate
// overrides only what it cares about. The text view does not own its delegate.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual void textViewDidEndEditing(TextView*) {}
    // When this answers false the change does not happen.
    virtual bool textViewShouldChangeText(TextView*, TextRange, const QString& /*replacement*/) { return true; }
    virtual void textViewDidChange(TextView*) {}
    virtual void textViewDidChangeSelection(TextView*) {}
    virtual void textViewDidScroll(TextView*) {}
};

} // namespace kit
