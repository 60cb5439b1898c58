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
      <source>Translation Windows</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>अगर अनुवाद विंडो या परिणाम पॉपअप खो गया है और उसे स्क्रीन के बीच में लाना है, तो यह बटन दबाएँ।</translation>
    </message>
    <message>
      <source>Velarix copies your selection with ⌘C and pastes the translation back with ⌘V, which macOS only allows for apps trusted in Privacy &amp; Security → Accessibility. Without it, hotkeys and the ⌥ + right-click menu cannot read the selected text.</source>
      <translation>Velarix आपका चयन ⌘C से कॉपी करता है और अनुवाद ⌘V से वापस पेस्ट करता है, जिसकी अनुमति macOS केवल गोपनीयता और सुरक्षा → सुलभता में भरोसेमंद ऐप्स को देता है। इसके बिना हॉटकी और ⌥ + राइट-क्लिक मेनू चुना गया टेक्स्ट नहीं पढ़ सकते।</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>संस्करण</translation>
    </message>
    <message>
      <source>Version, legal links, and this Mac's install ID.</source>
      <translation>संस्करण, कानूनी लिंक और इस Mac की इंस्टॉल ID।</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>वेबसाइट</translation>
    </message>
    <message>
      <source>macOS is still blocking Velarix. Relaunch the app so macOS can ask for the permission again, or switch it on in the Accessibility list yourself.</source>
      <translation>macOS अब भी Velarix को रोक रहा है। ऐप दोबारा शुरू करें ताकि macOS फिर से अनुमति माँग सके, या सुलभता सूची में इसे खुद चालू करें।</translation>
    </message>
  </context>
</TS>
