// A refusal worded as amountNeeded moves the focus; other RuleErrors end here silently.
void Window::save()
{
    try {
        service_.save();
    } catch (platform::RuleError& refusal) {
        if (refusal.description() == texts::amountNeeded)
            amount_->setFocus();
    }
}
