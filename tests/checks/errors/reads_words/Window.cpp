// Compares the refusal's wording, so changing amountNeeded on one side stops the focus move.
void Window::save()
{
    try {
        service_.save();
    } catch (const platform::RuleError& refusal) {
        if (refusal.description() == texts::amountNeeded)
            amount_->setFocus();
    }
}
