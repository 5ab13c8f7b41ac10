object Form1: TStForm
  object Thing1: TStThing
    Link = Frame1.Button1
  end
  inline Frame1: TStFrame
    Left = 5
    inherited Button1: TStControl
      Caption = 'Changed'
    end
  end
end
