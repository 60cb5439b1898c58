<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>फिर से जाँचें</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>इनपुट एक्सेस</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>इनपुट एक्सेस अभी भी उपलब्ध नहीं है।</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix इस सत्र में कीबोर्ड का उपयोग नहीं कर सकता</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix कीस्ट्रोक भेजकर आपके चुने हुए टेक्स्ट को कॉपी करता है और अनुवाद पेस्ट करता है, और अपनी हॉट कीज़ पर ध्यान देता है। इसके लिए ऐसा X11 सत्र चाहिए जिसका डिस्प्ले कृत्रिम इनपुट (XTEST एक्सटेंशन) देता हो। किसी X11 सत्र में लॉग इन करें, फिर Velarix को दोबारा शुरू करें।</translation>
    </message>
  </context>
</TS>
