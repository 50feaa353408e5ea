void Window::save()
{
    try {
        service_.save();
    } catch (const platform::RuleError& e) {
        // A refusal in its own words, any other failure in the window's look.
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s)).show(e);
        return;
    } catch (const platform::AppError& e) {
        errors_.show(e);
        return;
    }
}
