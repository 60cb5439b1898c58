<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>कम से कम Ctrl, Alt या Super के साथ एक कुंजी जोड़ें</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>ज़रूरत के अनुसार जोड़ियाँ जोड़ें या हटाएँ। कुंजियाँ बाँधें → अपना शॉर्टकट दबाएँ → सहेजें। हॉटकी हर जगह काम करती हैं (पहले पाठ चुनें)। बदलने के लिए सुगम्यता अनुमति चाहिए।</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>जोड़ी जोड़ें</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Alt + राइट-क्लिक अनुवाद मेनू</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>कोई दूसरा प्रोग्राम पहले से यह शॉर्टकट इस्तेमाल कर रहा है, इसलिए यह यहाँ काम नहीं करता। "कुंजियाँ बाँधें" से दूसरी कुंजियाँ चुनें।</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>अनुवादित पाठ से अपने-आप बदलें</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>व्यवहार</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>कुंजियाँ बाँधें</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>जोड़ी %d के लिए कुंजियाँ बाँधें</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>कुंजियाँ बाँधें</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>रद्द करें</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>%@ दर्ज हुआ। रखने के लिए सहेजें दबाएँ।</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>क्लासिक अनुवाद विंडो का आकार</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>साफ़ करें</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>जोड़ी %d की हॉटकी साफ़ करें</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>कस्टम प्रॉम्प्ट सेट है</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>हटाएँ</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>%@ शब्दावली हटाएँ</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>हॉटकी दो बार दबाने पर विंडो भी खुलती है</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>डाउनलोड करें</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>%@ शब्दावली डाउनलोड करें</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>डाउनलोड हो रहा है</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>%@ शब्दावली डाउनलोड हो रही है</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>%@ शब्दावली डाउनलोड हो रही है…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>जोड़ी %d सक्षम करें</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>यह जोड़ी सक्षम करें</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>शब्दावली की स्रोत भाषा: %@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>शब्दावली की लक्ष्य भाषा: %@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>हॉटकी</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>हॉटकी हमेशा कॉपी बटन वाली अनुवाद विंडो खोलती है — चुना गया पाठ कभी नहीं बदला जाता।</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>जोड़ी %d की हॉटकी: %@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>जानकारी</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>भाषा जोड़ियाँ और हॉटकी (अधिकतम %lld)</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>सुन रहा है…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>सुगम्यता अनुमति आवश्यक है। सामान्य राइट-क्लिक अपरिवर्तित रहता है।</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>डेटा नहीं</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>सेट नहीं</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>पाठ अनुवाद खोलें</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>अनुवाद विंडो खोलें</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>%@ शब्दावली तैयार हो रही है…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>कोई शॉर्टकट दबाएँ (Ctrl / Alt / Super सहित)</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>चुना गया पाठ बदलने के लिए एक बार दबाएँ; 1 सेकंड के भीतर दो बार दबाने पर पाठ बदलेगा और अनुवाद विंडो भी खुलेगी। एक बार दबाने पर कार्रवाई से पहले ~1 सेकंड प्रतीक्षा होती है।</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>जोड़ी %d हटाएँ</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>यह जोड़ी हटाएँ</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>फिर से कोशिश करें</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>%@ शब्दावली फिर से डाउनलोड करें</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>सहेजें</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>सहेजी गई जिन भाषा जोड़ियों को Velarix पढ़ नहीं सका, वे इस सूची में शामिल नहीं हैं। सेटिंग्स फ़ाइल की पहले जैसी प्रति “%@” पर रखी गई है।</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>प्रॉम्प्ट सेट करें</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>जोड़ी %d के लिए प्रॉम्प्ट सेट करें</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>शॉर्टकट</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>शॉर्टकट साफ़ हुआ — सहेजें दबाएँ या नया संयोजन दबाएँ</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>जोड़ी %d की स्रोत भाषा: %@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>जोड़ी %d की लक्ष्य भाषा: %@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>पाठ इनपुट विंडो सुगम्यता अनुमति के बिना टाइप या पेस्ट किया गया पाठ अनुवाद करती है। विंडो के आकार अलग-अलग सहेजे जाते हैं।</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>यह शॉर्टकट पहले से उपयोग में है।</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>अनुवाद परिणाम पॉपअप का आकार</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>अनुवाद शब्दावलियाँ</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>कस्टम प्रॉम्प्ट उपयोग करें</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>जोड़ी %d के लिए कस्टम प्रॉम्प्ट उपयोग करें</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>प्रॉम्प्ट सेट करने तक डिफ़ॉल्ट पाठ</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>हम आपकी भाषा जोड़ियों के लिए शब्दकोश डाउनलोड करने की भी सलाह देते हैं। इनसे ऑफ़लाइन इंजन शब्दों का अनुवाद अधिक सटीक और एकरूप करते हैं।</translation>
    </message>
  </context>
</TS>
