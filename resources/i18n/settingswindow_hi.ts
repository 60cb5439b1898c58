<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>परिचय</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>सुलभता अनुमति आवश्यक है</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>ऐप की भाषा</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>व्यवहार</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>AI इंजन और मॉडल चुनें।</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>हो गया</translation>
    </message>
    <message>
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>हॉटकी चुने गए टेक्स्ट को तुरंत बदल देती है। इसके बजाय अनुवाद को विंडो में दिखाने के लिए सिस्टम ट्रे आइकन का उपयोग करें।</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>चुना गया टेक्स्ट पढ़ने के लिए हॉटकी और उसी जगह अनुवाद को सुलभता अनुमति चाहिए।</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>हॉटकी, विंडो और अनुवाद कैसे लागू होता है।</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>इंस्टॉल ID</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>भाषा जोड़े, हॉटकी और शब्दावली डाउनलोड।</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>भाषाएँ</translation>
    </message>
    <message>
      <source>License of %@: %@</source>
      <translation>%@ का लाइसेंस: %@</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>अनुमति दी गई</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>अनुमति नहीं दी गई</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>चुने गए टेक्स्ट को पढ़ने और बदलने के लिए ज़रूरी अनुमतियाँ।</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>गोपनीयता नीति</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>अनुवाद विंडो की जगह रीसेट करें</translation>
    </message>
    <message>
      <source>Source code of %@</source>
      <translation>%@ का स्रोत कोड</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>स्रोत लिंक</translation>
    </message>
    <message>
      <source>System</source>
      <translation>सिस्टम</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>सेवा की शर्तें</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>तृतीय-पक्ष लाइसेंस</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>तृतीय-पक्ष लाइसेंस…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>अगर अनुवाद विंडो या परिणाम पॉपअप खो गया है और उसे स्क्रीन के बीच में लाना है, तो यह बटन दबाएँ।</translation>
    </message>
    <message>
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix कीस्ट्रोक भेजकर आपका चयन Ctrl+C से कॉपी करता है और अनुवाद Ctrl+V से वापस पेस्ट करता है, जिसके लिए ऐसा X11 सत्र चाहिए जो कृत्रिम इनपुट (XTEST एक्सटेंशन) की अनुमति दे। इसके बिना हॉटकी और Alt + राइट-क्लिक मेनू चुना गया टेक्स्ट नहीं पढ़ सकते।</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>संस्करण</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>संस्करण, कानूनी लिंक और इस कंप्यूटर की इंस्टॉल ID।</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>वेबसाइट</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>आपका X11 सत्र अब भी Velarix को कीबोर्ड पकड़ने नहीं दे रहा है। ऐप दोबारा शुरू करें ताकि वह फिर से जाँच सके; अगर इससे मदद न मिले, तो लॉग आउट करके फिर से लॉग इन करें।</translation>
    </message>
  </context>
</TS>
